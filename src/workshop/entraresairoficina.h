// The workshop entry: freezes the car's body while the player is in the workshop and lets
// physics drive it again on leaving.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"

class entraresairoficina : public Component {
public:
    // Scene-configured.
    Ref<Rigidbody> carro;

    void entraroficina();
    void sairoficina();

    static void describe(ComponentType<entraresairoficina>& type);
};
