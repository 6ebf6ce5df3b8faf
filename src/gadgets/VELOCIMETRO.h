// An analogue speedometer: the needle turns about its local z axis with the vehicle's speed,
// a set number of degrees per km/h, with no upper stop.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Rigidbody.h"

class VELOCIMETRO : public Component {
public:
    // Scene-configured.
    ObjectRef ponteiroeixoz;
    float angulofactor = 2;  // degrees per km/h

    // The needle's local Euler angles at start.
    Vec3 starteulerangules{0, 0, 0};
    // The vehicle's body, found on this component's own object at start.
    Ref<Rigidbody> rigibody;
    // km/h: the body's speed in any direction, never negative.
    float velocidade = 0;

    static void describe(ComponentType<VELOCIMETRO>& type);

protected:
    void onStart() override;
    void onFrame() override;
};
