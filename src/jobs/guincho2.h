// The free tow menu with five places given as scene objects: puts the player at place N.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class guincho2 : public Component {
public:
    // Scene-configured.
    ObjectRef player;
    std::vector<ObjectRef> cubos;
    // The last place chosen.
    int destino = 0;

    static constexpr int Places = 5;

    // Place n (0 to 4); destino0 ... destino4 are registered on this.
    void irpara(int n);

    static void describe(ComponentType<guincho2>& type);
};
