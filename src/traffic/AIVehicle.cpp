// Driving, sensing, turning, breaking down, the horn and removal of a traffic vehicle.
#include "traffic/AIVehicle.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace {
// km/h to scene units per second.
constexpr float KmhPerUnit = 3.6f;
// How fast the speed follows its target, per second of frame time.
constexpr float SpeedBlendRate = 5;
// The ground ray starts this far above the vehicle and reaches this far down.
constexpr float GroundRayLift = 0.5f;
constexpr float GroundRayLength = 50;
// The side sensor rays are turned this far from the heading.
constexpr float SideSensorDegrees = 22;
// Sensor rays are a tenth of the cruising speed long, within these bounds.
constexpr int ShortestSensor = 4;
constexpr int LongestSensor = 5;
// Turning gain: maxVelocity / 80 × 5.
constexpr float DampingSpeed = 80;
constexpr float DampingGain = 5;
// Wheels spin this many degrees per second per km/h.
constexpr float WheelDegreesPerKmh = 10;
// Distance checks: first after 3 to 7 whole seconds, then every 5.
constexpr int FirstCheckMin = 3;
constexpr int FirstCheckMax = 7;
constexpr float CheckInterval = 5;
// The horn sounds when a draw from 0 to 9 is at most 2.
constexpr int HornDraws = 10;
constexpr int HornAtMost = 2;
}  // namespace

void AIVehicle::onStart() {
    SceneObject* p = engine().findObjectWithTag("Player");
    player = p ? p->ref() : ObjectRef{};
    SceneObject* sensor = sensorStartPosition.get();
    hornSound = sensor ? sensor->getComponent<SoundSource>() : nullptr;
    rotationDamping = float(maxVelocity) / DampingSpeed * DampingGain;
    length = float(std::clamp(maxVelocity / 10, ShortestSensor, LongestSensor));
    nextVelocity = maxVelocity;
    invokeRepeating("CheckDistance", float(random().range(FirstCheckMin, FirstCheckMax + 1)), CheckInterval);
}

void AIVehicle::onFrame() {
    if (failed) return;
    const float dt = deltaTime();
    move(dt);
    sense();
    turn(dt);
}

void AIVehicle::move(float dt) {
    const float factor = math::clamp01(dt * SpeedBlendRate);
    // Truncated toward zero: the speed stops rising once the step falls below 1 km/h.
    velocity = int(float(velocity) + float(nextVelocity - velocity) * factor);
    SceneObject& o = object();
    o.translate(o.forward() * (dt * float(velocity) / KmhPerUnit));
    RaycastHit hit;
    if (physics::raycast(engine(), o.position() + Vec3(0, GroundRayLift, 0), Vec3(0, -1, 0), GroundRayLength, &hit)) {
        novaPosicao = Vec3(o.position().x, hit.point.y, o.position().z);
        o.setPosition(novaPosicao);
    }
}

void AIVehicle::sense() {
    const SceneObject& o = object();
    const SceneObject* sensor = sensorStartPosition.get();
    const Vec3 origin = sensor ? sensor->position() : o.position();
    const Vec3 ahead = o.forward();
    const Vec3 up = o.up();
    const auto sees = [&](float degrees) {
        const Vec3 dir = glm::angleAxis(glm::radians(degrees), up) * ahead;
        return physics::raycast(engine(), origin, dir, length, nullptr, LayerMask(uint32_t(ObjstacleLayer)));
    };
    const bool blocked = sees(0) || sees(SideSensorDegrees) || sees(-SideSensorDegrees);
    nextVelocity = blocked ? 0 : maxVelocity;
}

void AIVehicle::turn(float dt) {
    SceneObject& o = object();
    if (const SceneObject* target = LookAt.get()) {
        const Quat look = math::lookRotation(target->position() - o.position(), math::Up);
        const float factor = math::clamp01(dt * (rotationDamping * (float(velocity) / float(maxVelocity))));
        o.setRotation(math::slerp(o.rotation(), look, factor));
    }
    const Quat roll = math::euler({dt * float(velocity * int(WheelDegreesPerKmh)), 0, 0});
    for (const ObjectRef& w : wheels)
        if (SceneObject* wheel = w.get()) wheel->rotate(roll);
}

void AIVehicle::onContact(Collider&, const std::string&) {
    if (failed) return;
    if (auto* rb = object().getComponent<Rigidbody>()) rb->isKinematic = false;
    if (auto* engineSound = object().getComponent<SoundSource>()) engineSound->stop();
    failed = true;
    startSequence(Broken());
}

Sequence AIVehicle::Broken() {
    co_await wait(BrokenSeconds);
    failed = false;
    if (auto* rb = object().getComponent<Rigidbody>()) rb->isKinematic = true;
    if (auto* engineSound = object().getComponent<SoundSource>()) engineSound->play();
}

void AIVehicle::CheckDistance() {
    if (hornSound && !hornSound->isPlaying() && velocity == 0 && !failed && random().range(0, HornDraws) <= HornAtMost) hornSound->play();
    const SceneObject* p = player.get();
    if (p && math::distance(p->position(), object().position()) > float(distanceToDestroy)) engine().destroy(object().ref());
}

void AIVehicle::describe(ComponentType<AIVehicle>& type) {
    type.field("LookAt", &AIVehicle::LookAt).setOptional();
    type.field("distanceToDestroy", &AIVehicle::distanceToDestroy).setOptional();
    type.field("maxVelocity", &AIVehicle::maxVelocity);
    type.field("sensorStartPosition", &AIVehicle::sensorStartPosition);
    type.field("ObjstacleLayer", &AIVehicle::ObjstacleLayer);
    type.field("wheels", &AIVehicle::wheels).setOptional();
    type.field("mask", &AIVehicle::mask).setOptional();
    type.operation("CheckDistance", &AIVehicle::CheckDistance);
    // The turn divides by the cruising speed.
    type.check([](const AIVehicle& v, std::vector<FieldProblem>& p) {
        if (v.maxVelocity <= 0) p.push_back({"maxVelocity", "must be a positive speed in km/h"});
    });
}
