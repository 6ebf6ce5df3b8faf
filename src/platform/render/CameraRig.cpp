// The spring arm: its pivot, its sweep against the colliders, its damping and the look input.
#include "platform/render/CameraRig.h"

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using physics::bt;

constexpr float Degrees = std::numbers::pi_v<float> / 180.0f;
// Kept between the swept sphere and what it met, so the sphere never ends a frame touching it.
constexpr float Skin = 0.05f;
// The shortest arm asked for: at the pivot itself the view would be inside the player.
constexpr float ShortestArm = 0.2f;
// The look input: how long the view stays where it was turned, how fast it comes back behind,
// how far up and down it turns, and how fast a stick held right over turns it.
constexpr float LookHold = 1.5f;
constexpr float LookReturnRate = 2;
constexpr float LowestOrbit = -8, HighestOrbit = 45;
constexpr float StickDegreesPerSecond = 150;
// How fast the lead and the towing framing follow what they are after, per second.
constexpr float AheadRate = 1.5f;
constexpr float RaiseRate = 2;
// How far the arm rises over the player with a wall close behind, and how fast.
constexpr float LiftDegrees = 40;
constexpr float LiftRate = 4;

// The share of the way to a target that a rate per second covers in dt, as a spring with no overshoot.
float ease(float rate, float dt) { return 1.0f - std::exp(-std::max(rate, 0.0f) * std::max(dt, 0.0f)); }

float wrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    return (a < 0 ? a + 360.0f : a) - 180.0f;
}

Vec3 headingVector(float degrees) { return {std::sin(degrees * Degrees), 0, std::cos(degrees * Degrees)}; }

// The nearest solid collider the swept sphere meets: never a trigger, one switched off, one of
// the followed object's own (its body, its rider, its trailer) or one on a layer the arm passes.
struct ArmSweep : btCollisionWorld::ClosestConvexResultCallback {
    ArmSweep(const btVector3& from, const btVector3& to, const SceneObject& followed, LayerMask layers)
        : ClosestConvexResultCallback(from, to), followed(followed), layers(layers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    const SceneObject& followed;
    LayerMask layers;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o && o->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* c = physics::colliderOf(*r.m_hitCollisionObject, child);
        if (!c || c->isTrigger || !c->isActiveAndEnabled() || &c->object() == &followed || c->object().isDescendantOf(followed) ||
            (layers & layerBit(c->object().layer())) == 0)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

SceneObject* CameraRig::followed() const {
    if (target) return target.get();
    const ObjectRef parent = object().parent();
    return parent ? parent.get() : nullptr;
}

void CameraRig::orbit(float yawDegrees, float pitchDegrees) {
    if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
    if (yawDegrees == 0 && pitchDegrees == 0) return;
    orbitYaw_ = wrapDegrees(orbitYaw_ + yawDegrees);
    orbitPitch_ = std::clamp(orbitPitch_ + pitchDegrees, LowestOrbit, HighestOrbit);
    idle_ = 0;
}

float CameraRig::clearLength(const Vec3& from, const Vec3& direction, float length) const {
    PhysicsWorld* world = PhysicsWorld::of(engine());
    const SceneObject* f = followed();
    if (!world || !f || !(length > 1e-4f)) return length;
    LayerMask layers = AllLayers;
    for (int l : ignoreLayers) layers &= ~layerBit(l);
    const btSphereShape sphere(std::max(radius, 0.01f));
    const btTransform start(btQuaternion::getIdentity(), bt(from));
    const btTransform end(btQuaternion::getIdentity(), bt(from + direction * length));
    ArmSweep sweep(start.getOrigin(), end.getOrigin(), *f, layers);
    physics::bulletWorld(*world).convexSweepTest(&sphere, start, end, sweep);
    if (!sweep.hasHit()) return length;
    return std::max(0.0f, sweep.m_closestHitFraction * length - Skin);
}

void CameraRig::onLateFrame() {
    SceneObject* f = followed();
    if (!f) return;
    const float dt = time().deltaTime;
    const Vec3 at = f->position();

    // The heading, on the level: a leaning motorbike or a car rolling in a turn keeps the horizon.
    const Vec3 forward = f->forward();
    const bool vertical = std::abs(forward.y) > 0.95f;
    const float heading = vertical ? heading_ : std::atan2(forward.x, forward.z) / Degrees;
    bool towed = false;
    for (const ObjectRef& t : towing)
        if (t && t->activeInHierarchy()) towed = true;

    // Looking around: the pointer's turn, the stick's hold; left alone, the view eases back behind.
    const Input::Look look = input().look();
    const Input::Look stick = input().lookStick();
    orbit(look.yaw + stick.yaw * StickDegreesPerSecond * dt, look.pitch + stick.pitch * StickDegreesPerSecond * dt);
    idle_ += dt;
    if (idle_ > LookHold) {
        const float k = ease(LookReturnRate, dt);
        orbitYaw_ -= orbitYaw_ * k;
        orbitPitch_ -= orbitPitch_ * k;
    }

    const float speed = dt > 0 && !snap_ ? math::dot(at - last_, forward) / dt : 0;
    last_ = at;
    if (snap_) {
        heading_ = heading;
        ahead_ = 0;
        raise_ = towed ? 1.0f : 0.0f;
        orbitYaw_ = orbitPitch_ = 0;
        idle_ = LookHold;
    } else {
        heading_ = wrapDegrees(heading_ + wrapDegrees(heading - heading_) * ease(followRate, dt));
        const float lead = std::clamp(speed * lookAhead, 0.0f, maxLookAhead);
        ahead_ += (lead - ahead_) * ease(AheadRate, dt);
        raise_ += ((towed ? 1.0f : 0.0f) - raise_) * ease(RaiseRate, dt);
    }

    pivot_ = at + math::Up * (pivotHeight + towHeight * raise_);
    const float length = std::max(distance + towDistance * raise_, ShortestArm);
    const float yaw = (heading_ + armYaw + orbitYaw_) * Degrees;
    const auto armAt = [&](float degrees) {
        const float rise = std::clamp(degrees, -80.0f, 80.0f) * Degrees;
        return Vec3(std::sin(yaw) * std::cos(rise), std::sin(rise), std::cos(yaw) * std::cos(rise));
    };
    // With a wall close behind, the arm rises to look down over the player when that leaves it
    // plainly longer, rather than staying pressed to the back of the player's head.
    const float base = pitch + orbitPitch_;
    const float low = clearLength(pivot_, armAt(base), length);
    const bool lift = low < length * 0.6f && clearLength(pivot_, armAt(base + LiftDegrees), length) > low + 0.5f;
    lift_ = snap_ ? (lift ? LiftDegrees : 0.0f) : lift_ + ((lift ? LiftDegrees : 0.0f) - lift_) * ease(LiftRate, dt);
    const Vec3 arm = armAt(base + lift_);

    // Pulled in at once in front of whatever the sphere meets, eased back out once it is clear.
    // Never past the hit, however short that leaves the arm: inside the player is better than in a wall.
    const float clear = clearLength(pivot_, arm, length);
    if (snap_ || clear < arm_)
        arm_ = clear;
    else
        arm_ += (clear - arm_) * ease(returnRate, dt);
    arm_ = std::min(arm_, clear);
    snap_ = false;

    const Vec3 eye = pivot_ + arm * arm_;
    // Towing, the arm rises over the load but the view still looks at the car, a little below
    // the pivot's usual height, so the car stands clear of the load in the frame.
    const Vec3 aim = at + math::Up * (pivotHeight - 0.5f * towHeight * raise_) + headingVector(heading_) * ahead_;
    Vec3 view = aim - eye;
    if (math::length(view) < 1e-3f) view = -arm;
    object().setPosition(eye);
    Quat turn = math::lookRotation(view, math::Up);
    if (shake_ > 0) {
        shakeTime_ += dt;
        const float a = shake_ * ShakeDegrees;
        turn = turn * math::euler({a * std::sin(shakeTime_ * 71.0f), a * std::sin(shakeTime_ * 53.0f + 1.3f), 0});
        shake_ = std::max(0.0f, shake_ - dt / ShakeSeconds);
    }
    object().setRotation(turn);
}

void CameraRig::shake(float strength) {
    shake_ = std::max(shake_, std::clamp(strength, 0.0f, 1.0f));
    shakeTime_ = 0;
}

void CameraRig::describe(ComponentType<CameraRig>& type) {
    type.field("target", &CameraRig::target).setOptional();
    type.field("pivotHeight", &CameraRig::pivotHeight).setOptional();
    type.field("distance", &CameraRig::distance).setOptional();
    type.field("pitch", &CameraRig::pitch).setOptional();
    type.field("armYaw", &CameraRig::armYaw).setOptional();
    type.field("radius", &CameraRig::radius).setOptional();
    type.field("followRate", &CameraRig::followRate).setOptional();
    type.field("returnRate", &CameraRig::returnRate).setOptional();
    type.field("lookAhead", &CameraRig::lookAhead).setOptional();
    type.field("maxLookAhead", &CameraRig::maxLookAhead).setOptional();
    type.field("towing", &CameraRig::towing).setOptional();
    type.field("towHeight", &CameraRig::towHeight).setOptional();
    type.field("towDistance", &CameraRig::towDistance).setOptional();
    type.field("ignoreLayers", &CameraRig::ignoreLayers).setOptional();
    type.check([](const CameraRig& r, std::vector<FieldProblem>& problems) {
        if (!(r.distance > 0)) problems.push_back({"distance", "must be above 0"});
        if (!(r.radius > 0)) problems.push_back({"radius", "must be above 0"});
        for (int l : r.ignoreLayers)
            if (l < 0 || l > 31) problems.push_back({"ignoreLayers", std::to_string(l) + " is no layer (0 to 31)"});
    });
}
