// A rigid body: mass, velocity and the kinematic flag. A kinematic body is moved by its
// transform (traffic, the walking character) and still meets zones and rays where it is; a
// dynamic one is moved by the simulation, which writes its position and rotation back.
// The flags may be changed at any time; the next physics step applies them.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class Rigidbody : public Component {
public:
    // Scene-configured.
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;
    float angularDrag = 0.05f;

    Vec3 velocity() const { return velocity_; }
    void setVelocity(const Vec3& v) {
        velocity_ = v;
        velocitySet_ = true;
    }
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const Vec3& w) {
        angularVelocity_ = w;
        velocitySet_ = true;
    }
    // A force in newtons over the next physics step.
    void addForce(const Vec3& force) { force_ += force; }

    void onEnable() override;
    void onDisable() override;
    static void describe(ComponentType<Rigidbody>& type);

private:
    friend class PhysicsWorld;
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    Vec3 force_{0, 0, 0};
    bool velocitySet_ = false;  // set by code since the last step, so the step takes it
};
