// Walking, turning and ground following, one step per fixed physics step.
#include "platform/vehicle/WalkingController.h"

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/GroundProbe.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float Gravity = 9.81f;
// How far below the feet the character still counts as standing (a step down it follows).
constexpr float SnapDepth = 0.3f;
}  // namespace

void WalkingController::setInput(float forward, float turn) {
    forward_ = math::clamp(std::isfinite(forward) ? forward : 0, -1, 1);
    turn_ = math::clamp(std::isfinite(turn) ? turn : 0, -1, 1);
}

void WalkingController::onStart() {
    // The character is moved by its transform; its body only meets zones where it stands.
    if (Rigidbody* rb = object().getComponent<Rigidbody>()) rb->isKinematic = true;
    if (const CapsuleCollider* c = object().getComponent<CapsuleCollider>(); c && c->direction == 1)
        feet_ = -(c->center.y - c->height * 0.5f) * object().lossyScale().y;
}

void WalkingController::onPhysicsStep() {
    const float dt = time().fixedDeltaTime;
    float forward = forward_, turn = turn_;
    if (keyboardInput) {
        const Input& in = input();
        const float up = in.keyHeld("up") || in.keyHeld("w") ? 1.0f : 0.0f;
        const float down = in.keyHeld("down") || in.keyHeld("s") ? 1.0f : 0.0f;
        const float right = in.keyHeld("right") || in.keyHeld("d") ? 1.0f : 0.0f;
        const float left = in.keyHeld("left") || in.keyHeld("a") ? 1.0f : 0.0f;
        if (up + down > 0) forward = up - down;
        if (right + left > 0) turn = right - left;
    }
    SceneObject& o = object();
    const Vec3 f = o.forward();
    const float yaw = std::atan2(f.x, f.z) * 180.0f / std::numbers::pi_v<float> + turn * turnSpeed * dt;
    // Upright whatever the scene or a moved parent left it at.
    o.setRotation(math::euler(0, yaw, 0));

    const Vec3 before = o.position();
    Vec3 p = before + (o.forward() * forward * walkSpeed * dt);
    const float feet = p.y - feet_;
    const std::optional<float> ground =
        vehicle::groundHeight(engine(), o, {p.x, feet, p.z}, stepHeight, SnapDepth + std::abs(verticalSpeed_) * dt);
    if (ground) {
        p.y = *ground + feet_;
        verticalSpeed_ = 0;
        grounded_ = true;
    } else {
        verticalSpeed_ -= Gravity * dt;
        p.y += verticalSpeed_ * dt;
        grounded_ = false;
    }
    o.setPosition(p);
    if (Rigidbody* rb = o.getComponent<Rigidbody>()) rb->setVelocity((p - before) / dt);
}

void WalkingController::describe(ComponentType<WalkingController>& type) {
    type.field("walkSpeed", &WalkingController::walkSpeed).setOptional();
    type.field("turnSpeed", &WalkingController::turnSpeed).setOptional();
    type.field("stepHeight", &WalkingController::stepHeight).setOptional();
    type.field("keyboardInput", &WalkingController::keyboardInput).setOptional();
    type.check([](const WalkingController& c, std::vector<FieldProblem>& problems) {
        if (!(c.walkSpeed >= 0)) problems.push_back({"walkSpeed", "must be 0 or more"});
        if (!(c.turnSpeed >= 0)) problems.push_back({"turnSpeed", "must be 0 or more"});
        if (!(c.stepHeight >= 0)) problems.push_back({"stepHeight", "must be 0 or more"});
    });
}
