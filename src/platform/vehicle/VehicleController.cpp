// The kinematic stand-in of the vehicle kit: one integration per fixed physics step.
#include "platform/vehicle/VehicleController.h"

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/GroundProbe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float Gravity = 9.81f;
constexpr float KmhPerMs = 3.6f;
// How far above its base the probe starts (the kerb a wheel climbs) and how far below it
// the vehicle still counts as on the ground (a dip it follows rather than jumps).
constexpr float ProbeReach = 0.6f;
constexpr float SnapDepth = 0.3f;
// Wheelbases for vehicles whose wheels are too close to measure one.
constexpr float CarWheelbase = 2.5f;
constexpr float BikeWheelbase = 1.4f;
// How quickly a motorbike's lean follows the turn, per second.
constexpr float LeanRate = 4;

float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// Slows a speed towards 0 by at most `by`, never past it.
float slowDown(float v, float by) { return std::abs(v) <= by ? 0 : v - sign(v) * by; }

float degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }
float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

void VehicleController::setInput(float throttle, float steer) {
    throttle_ = math::clamp(std::isfinite(throttle) ? throttle : 0, -1, 1);
    steer_ = math::clamp(std::isfinite(steer) ? steer : 0, -1, 1);
}

float VehicleController::speed() const {
    const Rigidbody* rb = object().getComponent<Rigidbody>();
    return glm::length(rb ? rb->velocity() : velocity_) * KmhPerMs;
}

float VehicleController::mass() const {
    const Rigidbody* rb = object().getComponent<Rigidbody>();
    return rb && rb->mass > 0 ? rb->mass : 1;
}

void VehicleController::onStart() {
    // The stand-in moves the body itself; the world must not move it a second time.
    if (Rigidbody* rb = object().getComponent<Rigidbody>()) rb->isKinematic = true;
    float front = -INFINITY, back = INFINITY, lowest = INFINITY;
    for (const WheelCollider* w : object().getComponentsInChildren<WheelCollider>(true)) {
        const Vec3 p = object().inverseTransformPoint(w->object().transformPoint(w->center));
        front = std::max(front, p.z);
        back = std::min(back, p.z);
        // The tyre meets the road with its suspension half compressed.
        lowest = std::min(lowest, p.y - w->suspensionDistance * 0.5f - w->radius);
    }
    const float measured = front - back;
    wheelbase_ = std::isfinite(measured) && measured > 0.5f ? measured : motorbike ? BikeWheelbase : CarWheelbase;
    rideHeight_ = std::isfinite(lowest) ? -lowest : 0;
}

void VehicleController::readKeyboard(float& throttle, float& steer) const {
    const Input& in = input();
    const float up = in.keyHeld("up") || in.keyHeld("w") ? 1.0f : 0.0f;
    const float down = in.keyHeld("down") || in.keyHeld("s") ? 1.0f : 0.0f;
    const float right = in.keyHeld("right") || in.keyHeld("d") ? 1.0f : 0.0f;
    const float left = in.keyHeld("left") || in.keyHeld("a") ? 1.0f : 0.0f;
    if (up + down > 0) throttle = up - down;
    if (right + left > 0) steer = right - left;
}

void VehicleController::updateWheels(float steerAngle, float drive, float brake) {
    for (WheelCollider* w : object().getComponentsInChildren<WheelCollider>(true)) {
        const bool frontWheel = object().inverseTransformPoint(w->object().transformPoint(w->center)).z > 0;
        w->steerAngle = frontWheel ? steerAngle : 0;
        w->motorTorque = drive * w->radius;
        w->brakeTorque = brake * w->radius;
        w->setGrounded(grounded_);
    }
}

void VehicleController::onPhysicsStep() {
    const float dt = time().fixedDeltaTime;
    float t = 0, s = 0;
    if (inputEnabled) {
        t = throttle_;
        s = steer_;
        if (keyboardInput) readKeyboard(t, s);
    }

    // Along the heading: engine, brakes, rolling resistance and air drag.
    const float m = mass();
    float v = forwardSpeed_;
    const bool braking = v != 0 && sign(t) == -sign(v);
    const float drive = braking || !grounded_ ? 0 : motorForce * t;
    const float brake = braking && grounded_ ? brakeForce * std::abs(t) : 0;
    const float vTop = std::max(topSpeed / KmhPerMs, 1.0f);
    const float dragCoefficient = motorForce / (vTop * vTop);
    v += (drive - dragCoefficient * v * std::abs(v)) / m * dt;
    const float rolling = grounded_ ? RollingResistance * Gravity : 0;
    if (drive == 0) v = slowDown(v, (brake / m + rolling) * dt);
    else v = slowDown(v, rolling * dt);

    // Heading: a bicycle's turn, held within the tyres' grip.
    const float steerAngle = s * maxSteerAngle;
    float yawRate = v / wheelbase_ * std::tan(radians(steerAngle));
    if (std::abs(v) > 0.1f) yawRate = math::clamp(yawRate, -grip / std::abs(v), grip / std::abs(v));
    if (!grounded_) yawRate = 0;
    SceneObject& o = object();
    const Vec3 f = o.forward();
    const float yaw = degrees(std::atan2(f.x, f.z)) + degrees(yawRate * dt);
    if (motorbike) {
        const float target = -degrees(std::atan(v * yawRate / Gravity));
        lean_ = math::clamp(lean_ + (target - lean_) * std::min(1.0f, LeanRate * dt), -MaxLean, MaxLean);
    }
    o.setRotation(math::euler(0, yaw, lean_));

    // Along the ground, or falling when there is none close below.
    const Vec3 heading = math::euler(0, yaw, 0) * math::Forward;
    const Vec3 before = o.position();
    Vec3 p = before + heading * v * dt;
    const float base = p.y - rideHeight_;
    const std::optional<float> ground = vehicle::groundHeight(engine(), o, {p.x, base, p.z}, ProbeReach, SnapDepth + std::abs(verticalSpeed_) * dt);
    if (ground) {
        p.y = *ground + rideHeight_;
        verticalSpeed_ = 0;
        grounded_ = true;
    } else {
        verticalSpeed_ -= Gravity * dt;
        p.y += verticalSpeed_ * dt;
        grounded_ = false;
    }
    o.setPosition(p);

    forwardSpeed_ = v;
    velocity_ = (p - before) / dt;
    if (Rigidbody* rb = o.getComponent<Rigidbody>()) rb->setVelocity(velocity_);
    updateWheels(steerAngle, drive, brake);
}

void VehicleController::describe(ComponentType<VehicleController>& type) {
    type.field("motorForce", &VehicleController::motorForce).setOptional();
    type.field("brakeForce", &VehicleController::brakeForce).setOptional();
    type.field("topSpeed", &VehicleController::topSpeed).setOptional();
    type.field("maxSteerAngle", &VehicleController::maxSteerAngle).setOptional();
    type.field("grip", &VehicleController::grip).setOptional();
    type.field("motorbike", &VehicleController::motorbike).setOptional();
    type.field("inputEnabled", &VehicleController::inputEnabled).setOptional();
    type.field("keyboardInput", &VehicleController::keyboardInput).setOptional();
    type.check([](const VehicleController& c, std::vector<FieldProblem>& problems) {
        const auto positive = [&](const char* name, float v) {
            if (!(v > 0)) problems.push_back({name, "must be more than 0"});
        };
        positive("motorForce", c.motorForce);
        positive("brakeForce", c.brakeForce);
        positive("topSpeed", c.topSpeed);
        positive("grip", c.grip);
        if (!(c.maxSteerAngle >= 0 && c.maxSteerAngle < 90)) problems.push_back({"maxSteerAngle", "must be from 0 to under 90 degrees"});
    });
}
