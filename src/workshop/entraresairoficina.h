// The workshop entry: freezes the car's body while the player is in the workshop and lets
// physics drive it again on leaving, and whenever the workshop's panels are no longer shown.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"

class entraresairoficina : public Component {
public:
    // Scene-configured.
    Ref<Rigidbody> carro;
    // Optional: the workshop's panels. Once they are hidden without sairoficina (the zone
    // closed, the car moved away, the panel closed), the car this froze is let go all the same.
    ObjectRef painel;

    void entraroficina();
    void sairoficina();

    static void describe(ComponentType<entraresairoficina>& type);

protected:
    void onFrame() override;

private:
    // The car is frozen by this workshop (not by a job or a tow that also freezes it).
    bool holding_ = false;
};
