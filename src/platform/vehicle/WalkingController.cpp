// Walking, turning, ground following and sliding along walls, one step per fixed physics step.
#include "platform/vehicle/WalkingController.h"

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/GroundProbe.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float Gravity = 9.81f;
// How far below the feet the character still counts as standing (a step down it follows).
constexpr float SnapDepth = 0.3f;
// The gap kept from a wall along its normal, so that the capsule never ends a step inside it.
constexpr float SkinWidth = 0.02f;
// The sweep of the step's motion, then one of the slide along what it met.
constexpr int Sweeps = 2;
// The least height swept when the step height leaves little or none of the capsule above it.
constexpr float ThinnestSweep = 0.05f;
// Normals closer than this (about 2.5 degrees apart) are one wall.
constexpr float SameWall = 0.999f;

using physics::bt;
using physics::vec;

Vec3 horizontal(const Vec3& v) { return {v.x, 0, v.z}; }

// The nearest solid collider the swept capsule meets while moving into it: never a trigger, the
// walker itself, a collider switched off or on a layer the matrix keeps apart from the walker's.
// A hit whose normal does not face the motion is one it is leaving or sliding along, and so is
// one on the wall a slide runs along (`along`: that wall's normal), which Bullet reports again
// with a normal a hair off it.
struct WallSweep : btCollisionWorld::ClosestConvexResultCallback {
    WallSweep(const btVector3& from, const btVector3& to, const SceneObject& walker, const PhysicsWorld& world,
              const btCollisionObject* own, const Vec3& along)
        : ClosestConvexResultCallback(from, to), walker(walker), world(world), own(own), along(along) {
        m_collisionFilterGroup = static_cast<int>(layerBit(walker.layer()));
        m_collisionFilterMask = static_cast<int>(world.collisionMask(walker.layer()));
    }
    const SceneObject& walker;
    const PhysicsWorld& world;
    const btCollisionObject* own;
    Vec3 along;
    Vec3 wallNormal{0, 0, 0};  // horizontal, unit length

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != own && o->hasContactResponse() && ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* c = physics::colliderOf(*r.m_hitCollisionObject, child);
        if (!c || c->isTrigger || !c->isActiveAndEnabled() || &c->object() == &walker || c->object().isDescendantOf(walker) ||
            !world.layersCollide(walker.layer(), c->object().layer()))
            return m_closestHitFraction;
        const btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const Vec3 flat = horizontal(vec(n));
        const Vec3 motion = horizontal(vec(m_convexToWorld - m_convexFromWorld));
        // Met from above or below: the ground probe, not the sweep, deals with it.
        if (glm::length(flat) < 1e-3f || glm::dot(flat, motion) >= 0) return m_closestHitFraction;
        const Vec3 normal = glm::normalize(flat);
        if (glm::dot(normal, along) > SameWall) return m_closestHitFraction;
        wallNormal = normal;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

Vec3 WalkingController::sweptMove(const Vec3& position, Vec3 motion) const {
    const CapsuleCollider* c = object().getComponent<CapsuleCollider>();
    PhysicsWorld* world = PhysicsWorld::of(engine());
    if (!c || c->direction != 1 || !world) return position + motion;
    const Vec3 scale = glm::abs(object().lossyScale());
    const float radius = c->radius * std::max(scale.x, scale.z);
    // Only what stands above the step height is swept, as an upright cylinder of the capsule's
    // radius: a kerb up to that height is stepped up by the ground probe, anything higher is a
    // wall met by the cylinder's side right where the capsule's would meet it.
    const float top = std::max((c->center.y + c->height * 0.5f) * scale.y + feet_, stepHeight + ThinnestSweep);
    const float half = (top - stepHeight) * 0.5f;
    // Swept a skin wider than it is, so that an end closer to a wall than the skin is a hit too.
    const btCylinderShape shape(btVector3(radius + SkinWidth, half, radius + SkinWidth));
    const Vec3 centre = math::Up * (stepHeight + half - feet_);
    Rigidbody* rb = object().getComponent<Rigidbody>();
    const btCollisionObject* own = rb ? physics::bulletBody(*rb) : nullptr;

    Vec3 at = position;
    Vec3 along{0, 0, 0};
    for (int i = 0; i < Sweeps; ++i) {
        const float distance = glm::length(motion);
        if (!(distance > 1e-6f)) break;
        const btTransform from(btQuaternion::getIdentity(), bt(at + centre));
        const btTransform to(btQuaternion::getIdentity(), bt(at + centre + motion));
        WallSweep sweep(from.getOrigin(), to.getOrigin(), object(), *world, own, along);
        physics::bulletWorld(*world).convexSweepTest(&shape, from, to, sweep);
        if (!sweep.hasHit()) {
            at += motion;
            break;
        }
        // The axis stops a radius and a skin from the point met, along the wall's normal.
        const Vec3 direction = motion / distance;
        const float facing = -glm::dot(direction, sweep.wallNormal);
        const float gap = glm::dot(at + centre - vec(sweep.m_hitPointWorld), sweep.wallNormal) - radius - SkinWidth;
        const float travel = std::clamp(gap / facing, 0.0f, distance);
        at += direction * travel;
        const Vec3 rest = motion - direction * travel;
        motion = rest - sweep.wallNormal * glm::dot(rest, sweep.wallNormal);
        along = sweep.wallNormal;
    }
    return at;
}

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
    Vec3 p = sweptMove(before, horizontal(o.forward()) * forward * walkSpeed * dt);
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
