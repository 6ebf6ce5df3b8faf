// A wheel: a ray down the object's -Y through `suspensionDistance` plus `radius`, which the
// vehicle kit reads for suspension and grip.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class WheelCollider : public Component {
public:
    // Scene-configured.
    float radius = 0.35f;
    float suspensionDistance = 0.3f;
    Vec3 center{0, 0, 0};
    float mass = 20;

    // Set by the vehicle that drives the wheel.
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    bool isGrounded() const { return grounded_; }
    void setGrounded(bool g) { grounded_ = g; }

    static void describe(ComponentType<WheelCollider>& type);

private:
    bool grounded_ = false;
};
