/*
 * Copies the game's Bullet world into a private one and repeats a frame's physics work there.
 * mirror() comes first: it matches the copies to the game's objects by address, drops those that
 * have gone, and rebuilds the wheel and car ray lists that point at the copies. frame() then reads
 * the poses from the game's own objects through the stored source pointers, steps the world and
 * casts the rays. Once the game destroys an object, mirror() must therefore run again before the
 * next frame().
 */
#include "support/MatchedBullet.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/Layers.h"
#include "platform/physics/WheelCollider.h"
#include "traffic/AIVehicle.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int TriggerFlag = btCollisionObject::CF_NO_CONTACT_RESPONSE;
// The ground ray: every layer but the one rays ignore (2).
constexpr int GroundMask = ~(1 << 2);

bool isTrigger(const btCollisionObject* o) { return (o->getCollisionFlags() & TriggerFlag) != 0; }
// upcast goes by the object's internal type, so static and kinematic rigid bodies count as bodies
// too; only plain collision objects do not.
bool isBody(const btCollisionObject* o) { return btRigidBody::upcast(o) != nullptr; }

// A ray against a layer mask that skips trigger zones and the car it starts from.
struct Ray : btCollisionWorld::ClosestRayResultCallback {
    Ray(const btVector3& from, const btVector3& to, int mask, const btCollisionObject* own)
        : ClosestRayResultCallback(from, to), self(own) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = mask;
    }
    // The car or vehicle the ray starts from; null excludes nothing.
    const btCollisionObject* self;
    // Tests one way only: the object's group against the ray's mask, without asking the object's
    // own mask. With GroundMask, an object in group 4 (1 << 2) gives 4 & ~4 = 0 and is passed
    // through, while one in group 1 can be hit.
    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return o != self && !isTrigger(o) && (p->m_collisionFilterGroup & m_collisionFilterMask) != 0;
    }
};

}  // namespace

// The pairs the game's physics lets through: layers that meet, never two static objects, a
// trigger zone with any body, solids only where one side is a dynamic body.
bool MatchedBullet::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!isBody(a) && !isBody(b)) return false;
    // Must come before the test below: a static zone and a kinematic car are both static or
    // kinematic, and that test would drop the pair.
    if (isTrigger(a) || isTrigger(b)) return true;
    return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

MatchedBullet::MatchedBullet() {
    // Set while the world is still empty, because Bullet forms pairs as objects are added.
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Bullet now refreshes the bounding boxes of active objects only, so an inactive one that is
    // moved needs updateSingleAabb, as in mirror().
    world_.setForceUpdateAllAabbs(false);
}

// entries_ is declared after world_ and so destroyed before it; without this loop the world would
// be left holding pointers to freed objects.
MatchedBullet::~MatchedBullet() {
    for (auto& [source, e] : entries_) world_.removeCollisionObject(e.object.get());
}

// Works by mark and sweep: each object found in the game gets the current round number, and
// entries still carrying an older one are removed afterwards.
void MatchedBullet::mirror(Engine& engine) {
    ++round_;
    btDiscreteDynamicsWorld& game = physics::bulletWorld(*PhysicsWorld::of(engine));
    const btCollisionObjectArray& all = game.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject* o = all[i];
        Entry& e = entries_[o];
        e.seen = round_;
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        // A new object where a gone one was, or a body whose shape was rebuilt, is copied anew:
        // a copy never keeps a shape the game has let go of.
        if (e.object && (e.object->getCollisionShape() != o->getCollisionShape() || isBody(e.object.get()) != isBody(o))) {
            world_.removeCollisionObject(e.object.get());
            e.object.reset();
        }
        if (!e.object) {
            e.source = o;
            if (const btRigidBody* rb = btRigidBody::upcast(o)) {
                // Every body as the game has it now; the traffic's cars are kinematic.
                const btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
                // The shape is borrowed from the game, not copied. There is no motion state, so a
                // step leaves kinematic poses as frame() set them. An inverse mass of 0.001 gives
                // mass 1000; 0 stays 0, which Bullet takes as immovable.
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(o->getCollisionShape()),
                                                              mass > 0 ? btVector3(1, 1, 1) : btVector3(0, 0, 0));
                info.m_startWorldTransform = o->getWorldTransform();
                auto body = std::make_unique<btRigidBody>(info);
                // Flags go in before the body is added, because the world sorts static from
                // non-static bodies at that moment.
                body->setCollisionFlags(o->getCollisionFlags());
                // frame() moves bodies by hand, and a sleeping one would keep its old bounding
                // box.
                body->forceActivationState(DISABLE_DEACTIVATION);
                world_.addRigidBody(body.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
                e.object = std::move(body);
            } else {
                e.object = std::make_unique<btCollisionObject>();
                e.object->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
                e.object->setCollisionFlags(o->getCollisionFlags());
                e.object->setWorldTransform(o->getWorldTransform());
                e.object->forceActivationState(o->getActivationState());
                world_.addCollisionObject(e.object.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
            }
        } else if (e.object->getWorldTransform().getOrigin() != o->getWorldTransform().getOrigin() ||
                   !(e.object->getWorldTransform().getBasis() == o->getWorldTransform().getBasis())) {
            // A static object the game moved (a zone carried along): moved here too.
            if (!isBody(o)) {
                e.object->setWorldTransform(o->getWorldTransform());
                world_.updateSingleAabb(e.object.get());
            }
        }
    }
    // The keys here may be addresses of destroyed objects, so the sweep compares round numbers and
    // never follows source.
    for (auto it = entries_.begin(); it != entries_.end();)
        if (it->second.seen != round_) {
            world_.removeCollisionObject(it->second.object.get());
            it = entries_.erase(it);
        } else {
            ++it;
        }
    // Both lists hold raw pointers to the copies, so they are rebuilt after the sweep, when no
    // more copies can go.
    wheels_.clear();
    for (WheelCollider* w : engine.findComponents<WheelCollider>()) {
        const SceneObject& o = w->object();
        Rigidbody* rb = o.getComponentInParent<Rigidbody>();
        btRigidBody* source = rb ? physics::bulletBody(*rb) : nullptr;
        auto it = source ? entries_.find(source) : entries_.end();
        // The ray runs from the wheel's centre against the object's up direction: suspension 0.2
        // and radius 0.4 give a ray 0.6 long.
        const Vec3 from = o.transformPoint(w->center), to = from - o.up() * (w->suspensionDistance + w->radius);
        wheels_.push_back(
            {it == entries_.end() ? nullptr : it->second.object.get(), btVector3(from.x, from.y, from.z), btVector3(to.x, to.y, to.z)});
    }
    cars_.clear();
    for (AIVehicle* v : engine.findComponents<AIVehicle>()) {
        // Broken cars cast no rays and are also left out of the raysPerCar() average.
        if (v->isBroken()) continue;
        Rigidbody* rb = v->object().getComponent<Rigidbody>();
        btRigidBody* source = rb ? physics::bulletBody(*rb) : nullptr;
        auto it = source ? entries_.find(source) : entries_.end();
        const SceneObject& o = v->object();
        const SceneObject* s = v->sensorStartPosition.get();
        const Vec3 p = o.position(), f = o.forward(), u = o.up(), sp = s ? s->position() : p;
        cars_.push_back({it == entries_.end() ? nullptr : it->second.object.get(), btVector3(p.x, p.y, p.z), btVector3(f.x, f.y, f.z),
                         btVector3(u.x, u.y, u.z), btVector3(sp.x, sp.y, sp.z), v->sensorLength(), v->ObjstacleLayer});
    }
}

// Poses and velocities are set again on each call, since stepping moves the dynamic copies and
// they would otherwise drift from the game's.
void MatchedBullet::frame(int steps, float dt) {
    // The bodies' poses, as the game's sync hands them to Bullet.
    for (auto& [source, e] : entries_)
        if (btRigidBody* body = btRigidBody::upcast(e.object.get())) {
            body->setWorldTransform(source->getWorldTransform());
            // Bullet derives a kinematic body's velocity from the gap between these two
            // transforms; setting both keeps the jump to a new pose from counting as speed.
            body->setInterpolationWorldTransform(source->getWorldTransform());
            if (!body->isKinematicObject()) {
                const btRigidBody* from = btRigidBody::upcast(source);
                body->setLinearVelocity(from->getLinearVelocity());
                body->setAngularVelocity(from->getAngularVelocity());
            }
        }
    touching_ = 0;
    for (int s = 0; s < steps; ++s) {
        for (int pass = 0; pass < 2; ++pass)
            for (const Wheel& w : wheels_) {
                Ray ray(w.from, w.to, GroundMask, w.body);
                world_.rayTest(w.from, w.to, ray);
                benchmark::DoNotOptimize(ray.m_closestHitFraction);
            }
        // With zero substeps allowed, Bullet takes exactly one step of dt and carries no time over
        // to the next call.
        world_.stepSimulation(dt, 0, dt);
        // The pairs that touch, which zone and contact events are made from.
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
            // Bullet also keeps contact points that are still slightly apart, so a pair counts
            // only from a gap of 0.001 or less, and only once. Points at 0.01 and -0.002 add one:
            // the first fails, the second counts and ends the search.
            for (int c = 0; c < manifold->getNumContacts(); ++c)
                if (manifold->getContactPoint(c).getDistance() <= 1e-3f) {
                    ++touching_;
                    break;
                }
        }
    }
    benchmark::DoNotOptimize(touching_);
    sensorRays_ = 0;
    for (const Car& car : cars_) {
        // Measured along the world's vertical, however the car is tilted: a car at height 10 casts
        // from 10.5 down to -39.5.
        const btVector3 up = car.position + btVector3(0, 0.5f, 0), down = up - btVector3(0, 50, 0);
        Ray ground(up, down, GroundMask, car.body);
        world_.rayTest(up, down, ground);
        benchmark::DoNotOptimize(ground.m_closestHitFraction);
        for (float degrees : {0.0f, 22.0f, -22.0f}) {
            // Turning about the car's own up direction tilts the fan with the car on a slope.
            const btVector3 dir = car.forward.rotate(car.up, btRadians(degrees));
            const btVector3 to = car.sensor + dir * car.length;
            Ray ahead(car.sensor, to, car.mask, car.body);
            world_.rayTest(car.sensor, to, ahead);
            // Counted before the hit test, so the ray that meets something is included: one car
            // blocked straight ahead and one with a clear view make 1 + 3 rays, an average of 2.
            ++sensorRays_;
            if (ahead.hasHit()) break;
        }
    }
}
