// The holding tow menu: every frame while it runs, the player is put at the chosen one of
// five places, so the player stays there until the scene switches the menu off.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class guinchar : public Component {
public:
    // Scene-configured.
    ObjectRef player;
    std::vector<ObjectRef> cubos;
    // The place that holds the player.
    int destino = 0;

    static constexpr int Places = 5;

    // Chooses place n (0 to 4); destino0 ... destino4 are registered on this.
    void escolher(int n) { destino = n; }

    static void describe(ComponentType<guinchar>& type);

protected:
    void onFrame() override;
};
