// The motorbike tow menu: puts the player at the fuel station or at home for a fixed fee,
// whatever the money.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class guinchomoto : public Component {
public:
    // Scene-configured.
    ObjectRef player;
    ObjectRef posicaoposto;
    ObjectRef posicaocasaicicial;

    static constexpr float Fee = 250;

    void irposto();
    void ircasa();

    static void describe(ComponentType<guinchomoto>& type);
};
