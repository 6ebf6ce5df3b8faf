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

// The ray through the group's grid and the shared grid of what moves: each member on the ray's
// layers in the cells under the ray once, its box tested as btCollisionWorld::rayTest tests a
// broadphase leaf (the same direction, bounds and test), then met as Bullet meets it, or exactly
// for a box.
void groupRayTest(RayGroup& g, RayGroup::Grid& moving, const btVector3& from, const btVector3& to, RayCallback& cb) {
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
    for (RayGroup::Grid* grid : {&g.still, &moving}) {
        if (++grid->stamp == 0) {
            for (RayGroup::Member& m : grid->members) m.stamp = 0;
            grid->stamp = 1;
        }
        const uint32_t stamp = grid->stamp;
        const auto meet = [&](uint32_t i) {
            RayGroup::Member& m = grid->members[i];
            if (m.stamp == stamp || !(m.layer & g.mask)) return;
            m.stamp = stamp;
            btScalar enter = 0;
            if (!btRayAabb2(from, inverse, signs, m.bounds, enter, 0, lambdaMax)) return;
            if (!m.box) {
                tester.Process(m.object);
                return;
            }
            if ((cb.skip && m.body == cb.skip) || (m.trigger && !cb.triggers) || !(cb.mask & m.layer)) return;
            float f = 0;
            btVector3 n;
            if (rayIntoBox(m.pose, m.half, cb.m_rayFromWorld, cb.m_rayToWorld, f, n) && f < cb.box.fraction)
                cb.box = {f, n, m.collider, m.object};
        };
        for (uint32_t i : grid->large) meet(i);
        if (grid->nx == 0) continue;
        const auto span = [&](float a, float b, float origin, int count, int& lo, int& hi) {
            lo = int(std::floor((std::min(a, b) - origin) / grid->cell));
            hi = int(std::floor((std::max(a, b) - origin) / grid->cell));
            if (hi < 0 || lo >= count) return false;
            lo = std::max(lo, 0);
            hi = std::min(hi, count - 1);
            return true;
        };
        int ix0, ix1, iz0, iz1;
        if (!span(from.x(), to.x(), grid->x0, grid->nx, ix0, ix1) || !span(from.z(), to.z(), grid->z0, grid->nz, iz0, iz1)) continue;
        // A ray across more cells than there are members meets each member in turn instead.
        if (size_t(ix1 - ix0 + 1) * size_t(iz1 - iz0 + 1) > grid->members.size()) {
            for (uint32_t i = 0; i < grid->members.size(); ++i) meet(i);
            continue;
        }
        for (int iz = iz0; iz <= iz1; ++iz)
            for (int ix = ix0; ix <= ix1; ++ix) {
                const size_t c = size_t(iz) * size_t(grid->nx) + size_t(ix);
                for (uint32_t k = grid->start[c]; k < grid->start[c + 1]; ++k) meet(grid->items[k]);
            }
    }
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
    // Neither whether something is hit nor the nearest hit depends on the order objects are met
    // in; only which of two colliders met at exactly the same distance is reported may (two
    // road surfaces overlapping at a junction).
    if (RayGroup* g = impl_->rayGroup(mask))
        groupRayTest(*g, impl_->moving, from, to, cb);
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
