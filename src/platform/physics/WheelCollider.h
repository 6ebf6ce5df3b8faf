// A wheel: a ray down the object's -Y from `center` through `suspensionDistance` plus `radius`.
// Each physics step casts it (skipping the wheel's own body) and records whether and where it
// meets the ground; the vehicle kit, stepping after the physics world, may overwrite that.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Physics.h"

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
    // Where the wheel's ray met the ground at the last step (valid while grounded).
    const RaycastHit& groundHit() const { return groundHit_; }
    void setGroundHit(const RaycastHit& h) { groundHit_ = h; }

    void onEnable() override;
    void onDisable() override;
    static void describe(ComponentType<WheelCollider>& type);

private:
    bool grounded_ = false;
    RaycastHit groundHit_;
};
