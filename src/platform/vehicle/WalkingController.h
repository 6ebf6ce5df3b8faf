// The walking character's controller: a kinematic capsule that walks forward and back,
// turns, keeps its feet on the ground found by a ray cast, falls where there is none, and
// stops at walls and vehicles, sliding along them.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class WalkingController : public Component {
public:
    // Scene-configured.
    float walkSpeed = 1.6f;      // metres a second at full forward input
    float turnSpeed = 150;       // degrees a second at full turn input
    float stepHeight = 0.4f;     // the highest kerb it steps up
    bool keyboardInput = false;  // arrow keys or W A S D walk it (on top of setInput)

    // Forward (-1 back to 1 forward) and turn (-1 left to 1 right), held until changed.
    void setInput(float forward, float turn);
    float forwardInput() const { return forward_; }
    float turnInput() const { return turn_; }
    bool grounded() const { return grounded_; }

    static void describe(ComponentType<WalkingController>& type);

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    // Where a horizontal step of `motion` from `position` ends: short of the first solid collider
    // its capsule meets above the step height, then slid along it.
    Vec3 sweptMove(const Vec3& position, Vec3 motion) const;

    float forward_ = 0;
    float turn_ = 0;
    float verticalSpeed_ = 0;
    float feet_ = 0;  // how far the feet are below the object's origin
    bool grounded_ = false;
};
