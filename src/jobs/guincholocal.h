// The tow menu with nine places given as scene objects: tows the object carrying it to place
// N for that place's fee, whatever the money.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class guincholocal : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> cubosposicoes;
    std::vector<int> valores;

    static constexpr int Places = 9;

    // Place n (0 to 8); destino0 ... destino8 are registered on this.
    void destino(int n);

    static void describe(ComponentType<guincholocal>& type);
};
