// The vehicle kit on Bullet: a btRaycastVehicle on the object's body, fed from the rider's input
// before each physics step, and a motorbike's lean kept to the turn it makes.
#include "platform/vehicle/VehicleController.h"

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/core/Log.h"
#include "platform/services/DayCycle.h"
#include "platform/vehicle/GroundProbe.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float KmhPerMs = 3.6f;
// Below this speed (m/s) the vehicle counts as stopped (rocking on its springs included):
// throttle drives it whichever way.
constexpr float StopSpeed = 0.5f;
// How long a vehicle braked to a stop stays held before the pedal drives it the other way.
constexpr float ReverseDelay = 0.4f;
// The suspension's damping as a share of critical: it settles after a kerb without bouncing.
constexpr float DampingRatio = 0.6f;
// Short suspensions still get a finite spring.
constexpr float ShortestTravel = 0.01f;
constexpr float SmallestWheel = 0.01f;
// A motorbike's lean needs a wheelbase; one measured shorter than this is taken as this.
constexpr float ShortestWheelbase = 0.5f;
// How quickly (per second) a motorbike's lean follows the one its turn asks for.
constexpr float LeanRate = 4;
// Full key lock asks this much more sideways acceleration than the tyres hold, so that it is
// still the tightest turn the car makes; never less than MinKeyLock degrees.
constexpr float KeyLockGrip = 1.4f;
constexpr float MinKeyLock = 3;
// Driving backwards the engine gives way over the last ReverseFade m/s below reverseSpeed.
constexpr float ReverseFade = 1.5f;
// The body's lean: a spring of this natural frequency (rad/s) and damping share, towards a lean
// from the load, which is taken as at most TiltLoad g (a kerb's jolt is no turn); the lean turns
// about a point this high above the vehicle's origin.
constexpr float TiltFrequency = 9;
constexpr float TiltDamping = 0.75f;
constexpr float TiltLoad = 1.5f;
constexpr float TiltPivotHeight = 0.5f;

using physics::bt;
using physics::quat;
using physics::vec;
float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }
float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
float degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

// The wheels' rays, through the engine's ray cast: trigger zones and the vehicle's own layer
// are not ground.
class GroundRays : public btVehicleRaycaster {
public:
    explicit GroundRays(Engine& engine) : engine_(engine) {}
    LayerMask mask = DefaultRaycastLayers;

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vec3 a = vec(from), b = vec(to);
        const float length = glm::length(b - a);
        RaycastHit hit;
        if (!(length > 0) || !physics::raycast(engine_, a, (b - a) / length, length, &hit, mask)) return nullptr;
        result.m_hitPointInWorld = bt(hit.point);
        result.m_hitNormalInWorld = bt(hit.normal);
        result.m_distFraction = hit.distance / length;
        return hit.collider;
    }

private:
    Engine& engine_;
};

// Sets the roll rate that brings a motorbike's lean towards the one its steering asks for (the
// turn of a bicycle of that wheelbase, within the tyres' grip), on the body's forward axis; yaw
// and pitch stay the simulation's. The lean follows the steering rather than the turn the body
// makes, so that a lean never keeps a turn going once the bars are straight.
void keepUpright(btRigidBody& body, float steerAngle, float wheelbase, float grip, float gravity, float maxLean) {
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3 forward = basis.getColumn(2), up = basis.getColumn(1), worldUp(0, 1, 0);
    btVector3 flat = forward - worldUp * forward.dot(worldUp);
    if (flat.length2() < 1e-6f) return;
    flat.normalize();
    const btVector3 flatRight = worldUp.cross(flat);
    const float lean = std::asin(std::clamp(float(up.dot(flatRight)), -1.0f, 1.0f));  // > 0: top to the right
    btVector3 w = body.getAngularVelocity();
    const float along = float(body.getLinearVelocity().dot(flat));
    const float sideways = std::clamp(along * along * std::tan(steerAngle) / wheelbase, -grip, grip);
    const float target = std::clamp(std::atan(sideways / gravity), -maxLean, maxLean);
    // A positive roll about the forward axis tips the top to the left.
    const float rollRate = -LeanRate * (target - lean);
    w += forward * (rollRate - w.dot(forward));
    body.setAngularVelocity(w);
}

}  // namespace

struct VehicleController::Rig {
    Rig(Engine& engine, Rigidbody& rb, btRigidBody& b, const std::vector<WheelCollider*>& ws)
        : rays(engine), owner(&rb), body(&b), vehicle(btRaycastVehicle::btVehicleTuning(), &b, &rays) {
        vehicle.setCoordinateSystem(0, 1, 2);
        for (WheelCollider* wheel : ws) wheels.emplace_back(wheel);
        const btRaycastVehicle::btVehicleTuning tuning;
        // The wheels' real fields are read in before every step.
        for (size_t i = 0; i < wheels.size(); ++i)
            vehicle.addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.1f, 0.3f, tuning, false);
    }

    bool matches(const Rigidbody& rb, const btRigidBody& b, const std::vector<WheelCollider*>& ws) const {
        if (owner.get() != &rb || body != &b || ws.size() != wheels.size()) return false;
        for (size_t i = 0; i < ws.size(); ++i)
            if (wheels[i].get() != ws[i]) return false;
        return true;
    }

    GroundRays rays;
    Ref<Rigidbody> owner;
    btRigidBody* body;
    std::vector<Ref<WheelCollider>> wheels;
    std::vector<bool> front;
    // Not an action of the Bullet world: the kit steps it before the world steps, so its
    // impulses meet gravity in the same step and a vehicle at rest reports no speed.
    btRaycastVehicle vehicle;
    float gravity = 9.81f;
    float wheelbase = 1;
};

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

void VehicleController::setInput(float throttle, float steer) {
    throttle_ = math::clamp(std::isfinite(throttle) ? throttle : 0, -1, 1);
    steer_ = math::clamp(std::isfinite(steer) ? steer : 0, -1, 1);
}

float VehicleController::speed() const {
    const Rigidbody* rb = object().getComponent<Rigidbody>();
    return rb ? glm::length(rb->velocity()) * KmhPerMs : 0;
}

float VehicleController::forwardSpeed() const {
    const Rigidbody* rb = object().getComponent<Rigidbody>();
    return rb ? glm::dot(rb->velocity(), object().forward()) : 0;
}

bool VehicleController::grounded() const {
    if (!rig_) return false;
    for (int i = 0; i < rig_->vehicle.getNumWheels(); ++i)
        if (rig_->vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
    return false;
}

bool VehicleController::takesInput() const { return inputEnabled && (!driver || driver->activeInHierarchy()); }

bool VehicleController::inUse() const { return isActiveAndEnabled() && (driver ? driver->activeInHierarchy() : inputEnabled); }

float VehicleController::wheelbase() const { return rig_ ? rig_->wheelbase : 0; }

float VehicleController::steerLock() const {
    const float v = forwardSpeed();
    const float length = rig_ ? rig_->wheelbase : ShortestWheelbase;
    if (v * v < 1e-3f) return maxSteerAngle;
    const float lock = degrees(std::atan(length * KeyLockGrip * grip / (v * v)));
    return std::clamp(lock, std::min(MinKeyLock, maxSteerAngle), maxSteerAngle);
}

void VehicleController::onDisable() {
    rig_.reset();
    roll_ = pitch_ = rollRate_ = pitchRate_ = 0;
    haveVelocity_ = false;
    tiltBody();
    keySteer_ = 0;
    keysSteering_ = false;
}

bool VehicleController::readKeyboard(float& throttle, float& steer, bool& handbrake) {
    const Input& in = input();
    handbrake = in.keyHeld("space");
    const float up = in.keyHeld("up") || in.keyHeld("w") ? 1.0f : 0.0f;
    const float down = in.keyHeld("down") || in.keyHeld("s") ? 1.0f : 0.0f;
    const float right = in.keyHeld("right") || in.keyHeld("d") ? 1.0f : 0.0f;
    const float left = in.keyHeld("left") || in.keyHeld("a") ? 1.0f : 0.0f;
    if (up + down > 0) throttle = up - down;
    // A stick steers directly, as setInput does: no ramp.
    if (const float stick = in.steerStick(); stick != 0) {
        steer = stick;
        keySteer_ = 0;
        keysSteering_ = false;
        return false;
    }
    // The keys steer only once one is pressed, and until the wheels are back in the middle.
    keysSteering_ = keysSteering_ || right + left > 0;
    if (!keysSteering_) return false;
    const float target = right - left;
    // Towards the key's side at the ramp's pace; back towards the middle (and through it) faster.
    const float rate = target != 0 && keySteer_ * target >= 0 ? SteerRampIn : SteerReturn;
    const float step = rate * time().fixedDeltaTime;
    keySteer_ = target > keySteer_ ? std::min(keySteer_ + step, target) : std::max(keySteer_ - step, target);
    steer = keySteer_;
    if (target == 0 && keySteer_ == 0) keysSteering_ = false;
    return true;
}

// Builds the raycast vehicle on the body in play (again when the body or the wheels changed)
// and reads the wheels' fields into it; false when there is nothing to drive this step.
bool VehicleController::rigReady() {
    Rigidbody* rb = object().getComponent<Rigidbody>();
    if (!rb) {
        if (!complained_) logError(object().path() + ": VehicleController needs a Rigidbody on its object; the vehicle does not move");
        complained_ = true;
        rig_.reset();
        return false;
    }
    PhysicsWorld* world = PhysicsWorld::of(engine());
    btRigidBody* body = world ? physics::bulletBody(*rb) : nullptr;
    if (!body) {
        rig_.reset();
        return false;
    }
    std::vector<WheelCollider*>& wheels = wheels_;
    wheels.clear();
    object().getComponentsInChildren<WheelCollider>(found_);
    for (WheelCollider* w : found_)
        if (w->isActiveAndEnabled()) wheels.push_back(w);
    if (!rig_ || !rig_->matches(*rb, *body, wheels)) rig_ = std::make_unique<Rig>(engine(), *rb, *body, wheels);
    // Rays from where the object is: a teleport since the last step reaches the body now.
    const btTransform& pose = body->getWorldTransform();
    if (math::distance(vec(pose.getOrigin()), object().position()) > 1e-5f ||
        math::angle(quat(pose.getRotation()), object().rotation()) > 0.01f)
        world->syncTransforms();

    const SceneObject& o = object();
    const float g = std::max(glm::length(world->gravity), 0.01f);
    const float n = float(std::max<size_t>(wheels.size(), 1));
    const Quat toLocal = glm::conjugate(o.rotation());
    float frontmost = -INFINITY, rearmost = INFINITY;
    for (WheelCollider* w : wheels) {
        const float z = (toLocal * (w->object().transformPoint(w->center) - o.position())).z;
        frontmost = std::max(frontmost, z);
        rearmost = std::min(rearmost, z);
    }
    rig_->wheelbase = std::max(frontmost - rearmost, ShortestWheelbase);
    rig_->front.assign(wheels.size(), false);
    for (size_t i = 0; i < wheels.size(); ++i) {
        const WheelCollider& w = *wheels[i];
        btWheelInfo& info = rig_->vehicle.getWheelInfo(int(i));
        const Vec3 local = toLocal * (w.object().transformPoint(w.center) - o.position());
        const float travel = std::max(w.suspensionDistance, ShortestTravel);
        // The spring holds its share of the weight at half its travel.
        const float stiffness = 2 * g / (n * travel);
        const float damping = 2 * DampingRatio * std::sqrt(n * stiffness) / n;
        info.m_chassisConnectionPointCS = bt(local);
        info.m_wheelDirectionCS = bt(toLocal * -w.object().up());
        info.m_wheelAxleCS = bt(toLocal * -w.object().right());
        info.m_suspensionRestLength1 = travel;
        info.m_maxSuspensionTravelCm = travel * 100;
        info.m_wheelsRadius = std::max(w.radius, SmallestWheel);
        info.m_suspensionStiffness = stiffness;
        info.m_wheelsDampingCompression = damping;
        info.m_wheelsDampingRelaxation = damping;
        info.m_frictionSlip = grip / g;
        info.m_maxSuspensionForce = 1e9f;
        info.m_rollInfluence = motorbike ? 0.0f : 0.1f;
        rig_->front[i] = local.z >= frontmost - 0.1f;
        info.m_bIsFrontWheel = rig_->front[i];
    }
    rig_->rays.mask = vehicle::groundLayersFor(o);
    rig_->gravity = g;
    // A body just set free takes its mass at the world's next step.
    return !rb->isKinematic && body->getInvMass() > 0;
}

// Engine force, brakes and steering for the coming step, and air drag on the body.
void VehicleController::drive(float throttle, float steerAngle, bool handbrake) {
    Rigidbody& rb = *rig_->owner;
    btRaycastVehicle& vehicle = rig_->vehicle;
    const int n = vehicle.getNumWheels();
    const float dt = time().fixedDeltaTime;
    const float mass = 1 / float(rig_->body->getInvMass());
    const Vec3 velocity = vec(rig_->body->getLinearVelocity());
    const float v = glm::dot(velocity, object().forward());
    const float rolling = grounded() ? RollingResistance * mass * rig_->gravity : 0;

    // Braking lasts while the pedal stays against the way it rolled: through the stop, and
    // ReverseDelay held still after it, before the same pedal drives it the other way.
    if (throttle == 0 || sign(throttle) != brakingAgainst_) brakingAgainst_ = 0, stoppedFor_ = 0;
    if (throttle * v < 0 && std::abs(v) > StopSpeed) brakingAgainst_ = sign(throttle);
    if (brakingAgainst_ != 0 && std::abs(v) <= StopSpeed && (stoppedFor_ += dt) >= ReverseDelay) brakingAgainst_ = 0;
    const bool braking = brakingAgainst_ != 0;
    float engineForce = braking ? 0 : motorForce * throttle;
    float brake = braking ? brakeForce * std::abs(throttle) : 0;
    if (engineForce < 0) {
        // Reverse gear: the engine gives way as the speed backwards nears reverseSpeed.
        const float backwards = std::max(-v, 0.0f), most = std::max(reverseSpeed, 0.0f) / KmhPerMs;
        engineForce *= std::clamp((most - backwards) / ReverseFade, 0.0f, 1.0f);
    }
    if (engineForce != 0 && std::abs(v) > StopSpeed && sign(engineForce) == sign(v)) {
        // Rolling resistance eats into the engine's force; what is left of it brakes.
        const float net = std::abs(engineForce) - rolling;
        engineForce = net > 0 ? sign(engineForce) * net : 0;
        if (net <= 0) brake = -net;
    } else if (engineForce == 0 && !braking) {
        // Nobody driving, or standing with the pedal up: the brakes hold it where it stopped.
        // Rolling with the throttle closed, the tyres and the engine in gear slow it.
        const float coasting = rolling + (grounded() ? std::max(engineBraking, 0.0f) * mass : 0);
        brake += !takesInput() || std::abs(v) <= StopSpeed ? brakeForce : coasting;
    }

    const float vTop = std::max(topSpeed / KmhPerMs, 1.0f);
    rb.addForce(-velocity * glm::length(velocity) * (motorForce / (vTop * vTop)));

    // The handbrake holds the rear wheels with the whole brake force and takes the engine off.
    int rear = 0;
    for (int i = 0; i < n; ++i) rear += rig_->front[size_t(i)] ? 0 : 1;
    rear = std::max(rear, 1);
    if (handbrake) engineForce = 0;
    for (int i = 0; i < n; ++i) {
        const bool front = rig_->front[size_t(i)];
        const float wheelBrake = handbrake && !front ? std::max(brake / float(n), brakeForce / float(rear)) : brake / float(n);
        vehicle.setSteeringValue(front ? radians(steerAngle) : 0, i);
        vehicle.applyEngineForce(engineForce / float(n), i);
        // Bullet's brake is the most impulse a wheel may take off in a step.
        vehicle.setBrake(wheelBrake * dt, i);
        if (WheelCollider* w = rig_->wheels[size_t(i)].get()) {
            w->steerAngle = front ? steerAngle : 0;
            w->motorTorque = engineForce / float(n) * w->radius;
            w->brakeTorque = wheelBrake * w->radius;
        }
    }
}

// The body's lean from the load it carries at this step (the change of its velocity since the
// last), drawn on the tilted objects.
void VehicleController::tiltBody() {
    drawnTilt_.resize(tiltedBody.size(), math::Identity);
    const Quat lean = glm::angleAxis(radians(roll_), math::Forward) * glm::angleAxis(radians(pitch_), math::Right);
    const Vec3 pivot(0, TiltPivotHeight, 0);
    for (size_t i = 0; i < tiltedBody.size(); ++i) {
        SceneObject* o = tiltedBody[i].get();
        if (!o) continue;
        // The object's own pose (the last lean taken off), leaned anew.
        const Quat undo = glm::conjugate(drawnTilt_[i]);
        const Vec3 restPosition = pivot + undo * (o->localPosition() - pivot);
        const Quat restRotation = undo * o->localRotation();
        o->setLocalPosition(pivot + lean * (restPosition - pivot));
        o->setLocalRotation(lean * restRotation);
        drawnTilt_[i] = lean;
    }
}

void VehicleController::onPhysicsStep() {
    if (!rigReady()) return;
    float t = 0, s = 0;
    bool handbrake = false, keysSteer = false;
    if (takesInput()) {
        t = throttle_;
        s = steer_;
        if (keyboardInput) keysSteer = readKeyboard(t, s, handbrake);
    } else {
        keySteer_ = 0;
        keysSteering_ = false;
    }
    const float steerAngle = keysSteer ? s * steerLock() : s * maxSteerAngle;
    drive(t, steerAngle, handbrake);
    // A wet road takes some of the tyres' grip.
    const float wet = DayCycle::of(engine()).gripFactor();
    for (int i = 0; i < rig_->vehicle.getNumWheels(); ++i) rig_->vehicle.getWheelInfo(i).m_frictionSlip = grip / rig_->gravity * wet;
    rig_->vehicle.updateVehicle(time().fixedDeltaTime);
    if (motorbike) keepUpright(*rig_->body, radians(steerAngle), rig_->wheelbase, grip, rig_->gravity, radians(MaxLean));
    if (speedText) speedText->text = std::to_string(int(std::lround(speed()))) + " km/h";

    const float dt = time().fixedDeltaTime;
    const Vec3 velocity = vec(rig_->body->getLinearVelocity());
    if ((rollPerG > 0 || pitchPerG > 0) && haveVelocity_ && dt > 0) {
        Vec3 forward = object().forward();
        forward.y = 0;
        if (glm::length(forward) > 1e-3f) {
            forward = glm::normalize(forward);
            const Vec3 right(forward.z, 0, -forward.x);
            const Vec3 a = (velocity - lastVelocity_) / dt / rig_->gravity;
            const float sideways = std::clamp(glm::dot(a, right), -TiltLoad, TiltLoad);
            const float along = std::clamp(glm::dot(a, forward), -TiltLoad, TiltLoad);
            const auto spring = [dt](float& x, float& rate, float target) {
                rate += (TiltFrequency * TiltFrequency * (target - x) - 2 * TiltDamping * TiltFrequency * rate) * dt;
                x += rate * dt;
            };
            // Out of the turn (top away from the side it turns to); nose down as it slows.
            spring(roll_, rollRate_, rollPerG * sideways);
            spring(pitch_, pitchRate_, -pitchPerG * along);
            tiltBody();
        }
    }
    lastVelocity_ = velocity;
    haveVelocity_ = true;
}

void VehicleController::describe(ComponentType<VehicleController>& type) {
    type.field("motorForce", &VehicleController::motorForce).setOptional();
    type.field("brakeForce", &VehicleController::brakeForce).setOptional();
    type.field("topSpeed", &VehicleController::topSpeed).setOptional();
    type.field("maxSteerAngle", &VehicleController::maxSteerAngle).setOptional();
    type.field("grip", &VehicleController::grip).setOptional();
    type.field("engineBraking", &VehicleController::engineBraking).setOptional();
    type.field("reverseSpeed", &VehicleController::reverseSpeed).setOptional();
    type.field("rollPerG", &VehicleController::rollPerG).setOptional();
    type.field("pitchPerG", &VehicleController::pitchPerG).setOptional();
    type.field("tiltedBody", &VehicleController::tiltedBody).setOptional();
    type.field("motorbike", &VehicleController::motorbike).setOptional();
    type.field("inputEnabled", &VehicleController::inputEnabled).setOptional();
    type.field("keyboardInput", &VehicleController::keyboardInput).setOptional();
    type.field("driver", &VehicleController::driver).setOptional();
    type.field("speedText", &VehicleController::speedText).setOptional();
    type.check([](const VehicleController& c, std::vector<FieldProblem>& problems) {
        const auto positive = [&](const char* name, float v) {
            if (!(v > 0)) problems.push_back({name, "must be more than 0"});
        };
        positive("motorForce", c.motorForce);
        positive("brakeForce", c.brakeForce);
        positive("topSpeed", c.topSpeed);
        positive("grip", c.grip);
        positive("reverseSpeed", c.reverseSpeed);
        if (!(c.engineBraking >= 0 && c.engineBraking <= 20)) problems.push_back({"engineBraking", "must be from 0 to 20 m/s²"});
        for (const auto& [name, v] : {std::pair{"rollPerG", c.rollPerG}, std::pair{"pitchPerG", c.pitchPerG}})
            if (!(v >= 0 && v <= 15)) problems.push_back({name, "must be from 0 to 15 degrees"});
        if (!(c.maxSteerAngle >= 0 && c.maxSteerAngle < 90)) problems.push_back({"maxSteerAngle", "must be from 0 to under 90 degrees"});
    });
}
