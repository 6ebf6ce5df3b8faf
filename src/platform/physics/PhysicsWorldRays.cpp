// Ray casts and the wheels' ground rays.
#include "platform/physics/PhysicsWorldInternal.h"

void PhysicsWorld::updateWheels() {
    Impl& w = *impl_;
    if (std::erase_if(w.wheels, [](const ComponentRef& r) { return !r.get(); })) {
        w.wheelSlot.clear();
        for (size_t i = 0; i < w.wheels.size(); ++i) w.wheelSlot[static_cast<WheelCollider*>(w.wheels[i].get())] = i;
    }
    // Wheels on one object share its body: looked up once for a run of them, not per wheel.
    const SceneObject* last = nullptr;
    const Body* lastOwn = nullptr;
    for (const ComponentRef& r : w.wheels) {
        auto* wheel = static_cast<WheelCollider*>(r.get());
        if (!wheel || !wheel->isActiveAndEnabled()) continue;
        const SceneObject& o = wheel->object();
        const Vec3 origin = o.transformPoint(wheel->center);
        const Vec3 down = -o.up();
        if (&o != last) {
            const Rigidbody* rb = o.getComponentInParent<Rigidbody>();
            auto it = rb ? w.bodyOf.find(rb) : w.bodyOf.end();
            lastOwn = it == w.bodyOf.end() ? nullptr : it->second.get();
            last = &o;
        }
        const Body* own = lastOwn;
        const float length = wheel->suspensionDistance + wheel->radius;
        const btVector3 from = bt(origin), to = bt(origin + down * length);
        RayCallback cb(from, to, DefaultRaycastLayers, false, own);
        w.world.rayTest(from, to, cb);
        cb.finish();
        wheel->setGrounded(cb.hasHit());
        if (cb.hasHit())
            wheel->setGroundHit(
                {cb.collider, vec(cb.m_hitPointWorld), vec(cb.m_hitNormalWorld.normalized()), cb.m_closestHitFraction * length});
    }
}

namespace {

// The ray through the group's tree as btCollisionWorld::rayTest sends it through the
// broadphase: the same direction, bounds and box test, so it reaches the same leaves.
void groupRayTest(RayGroup& g, const btVector3& from, const btVector3& to, RayCallback& cb) {
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int a = 0; a < 3; ++a) {
        inverse[a] = dir[a] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[a];
        signs[a] = inverse[a] < 0.0;
    }
    const btScalar lambdaMax = dir.dot(to - from);
    GroupRayTester tester(cb, from, to);
    g.tree.rayTestInternal(g.tree.m_root, from, to, inverse, signs, lambdaMax, btVector3(0, 0, 0), btVector3(0, 0, 0), g.stack, tester);
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit, LayerMask mask,
                           bool hitTriggers) const {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    const float reach = std::min(maxDistance, LongestRay);
    const Vec3 d = direction / len;
    // Bullet misses a surface at the very end of a ray; a hit exactly at maxDistance counts.
    const float cast = reach + RayEndSlack;
    const btVector3 from = bt(origin), to = bt(origin + d * cast);
    RayCallback cb(from, to, mask, hitTriggers, nullptr);
    // Whether something is hit does not depend on the order objects are met in.
    if (RayGroup* g = hit ? nullptr : impl_->rayGroup(mask))
        groupRayTest(*g, from, to, cb);
    else
        impl_->world.rayTest(from, to, cb);
    cb.finish();
    if (!cb.hasHit() || !cb.collider) return false;
    const float distance = std::min(cb.m_closestHitFraction * cast, reach);
    if (cb.m_closestHitFraction * cast > reach + RayEndSlack * 0.5f) return false;
    if (hit) {
        *hit = {cb.collider, origin + d * distance, vec(cb.m_hitNormalWorld.normalized()), distance};
    }
    return true;
}

namespace physics {

bool raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit, LayerMask mask,
             bool hitTriggers) {
    const PhysicsWorld* w = PhysicsWorld::of(engine);
    return w && w->raycast(origin, direction, maxDistance, hit, mask, hitTriggers);
}

}  // namespace physics
