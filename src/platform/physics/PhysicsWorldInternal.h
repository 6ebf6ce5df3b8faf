// Inside the physics world, for its own three sources only (bodies, events, rays): the records
// mirrored into Bullet (a Proxy per collider in play, a Body per rigid body), the filters and
// ray callback, and the world's shared state. Nothing outside src/platform/physics includes it.
#pragma once
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/core/Log.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <unordered_map>

namespace physics_detail {
enum HookKind { ZoneEnter, ZoneExit, Contact };

// Which of our records a Bullet collision object stands for (its user index); a collider's
// shape carries ProxyEntry too, so that the parts of a body are filtered by their own layers.
enum EntryKind { ProxyEntry = 1, BodyEntry = 2 };

// Manifold points at most this far apart count as touching.
constexpr float TouchDistance = 1e-3f;
// Rays longer than this are cut to it, so that an unbounded length stays finite.
constexpr float LongestRay = 1e5f;
constexpr float RayEndSlack = 1e-4f;
// How far a box's bounds in a ray group reach past the box itself.
constexpr float BoxBoundsSlack = 0.05f;

using physics::bt;
using physics::quat;
using physics::vec;

// Changes whenever the object or any parent moves, or the object is reparented.
inline uint64_t chainKey(const SceneObject& o) {
    uint64_t k = 0;
    for (const SceneObject* p = &o; p; p = p->parentObject())
        k = k * 1000003u + p->transformVersion() * 2654435761u + reinterpret_cast<uintptr_t>(p);
    return k;
}

inline btTransform worldTransform(const Vec3& position, const Quat& rotation) { return btTransform(bt(rotation), bt(position)); }

inline float maxAbs(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// What a collider's shape is built from; a change rebuilds the shape.
struct ShapeParams {
    int kind = 0;
    std::array<float, 10> values{};
    bool operator==(const ShapeParams& o) const {
        return kind == o.kind && std::memcmp(values.data(), o.values.data(), sizeof(float) * values.size()) == 0;
    }
};

// The shape kinds: what a collider is never changes, so it is found once (`kind` < 0 until then).
enum ShapeKind { OtherShape = 0, BoxShape = 1, SphereShape = 2, CapsuleShape = 3, MeshShape = 4 };
inline int shapeKindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return BoxShape;
    if (dynamic_cast<const SphereCollider*>(&c)) return SphereShape;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return CapsuleShape;
    if (dynamic_cast<const MeshCollider*>(&c)) return MeshShape;
    return OtherShape;
}

inline ShapeParams paramsOf(const Collider& c, const Vec3& scale, int& kind) {
    if (kind < 0) kind = shapeKindOf(c);
    ShapeParams s;
    s.values[0] = scale.x;
    s.values[1] = scale.y;
    s.values[2] = scale.z;
    s.values[3] = c.center.x;
    s.values[4] = c.center.y;
    s.values[5] = c.center.z;
    if (kind == BoxShape) {
        const auto* b = static_cast<const BoxCollider*>(&c);
        s.kind = 1;
        s.values[6] = b->size.x;
        s.values[7] = b->size.y;
        s.values[8] = b->size.z;
    } else if (kind == SphereShape) {
        s.kind = 2;
        s.values[6] = static_cast<const SphereCollider*>(&c)->radius;
    } else if (kind == CapsuleShape) {
        const auto* cap = static_cast<const CapsuleCollider*>(&c);
        s.kind = 3;
        s.values[6] = cap->radius;
        s.values[7] = cap->height;
        s.values[8] = float(cap->direction);
    } else if (kind == MeshShape) {
        const auto* m = static_cast<const MeshCollider*>(&c);
        s.kind = 4;
        s.values[6] = float(m->vertices.size());
        s.values[7] = float(m->triangles.size());
    }
    s.values[9] = c.isTrigger ? 1.0f : 0.0f;
    return s;
}

struct Body;

// One collider in play. A solid collider of a body is a child of the body's compound shape;
// every other collider (static solids, trigger zones) has a collision object of its own.
// What every step's sync reads of each of thousands comes first, in one cache line.
struct Proxy {
    Collider* collider = nullptr;
    // The sync that last found its object or a parent moved.
    uint64_t movedMark = 0;
    uint64_t transformKey = 0;
    int shapeKind = -1;  // ShapeKind, once found
    Vec3 scale{1, 1, 1};
    ShapeParams params;
    ComponentRef ref;
    Body* body = nullptr;  // the body it belongs to (a part, or a zone it carries)
    bool trigger = false;
    bool part = false;  // a child of body's compound
    // Out of play (its collider switched off), its collision object kept out of the world
    // for when the collider comes back: a traffic light's zone does so every cycle.
    bool parked = false;
    // A static collider that has moved since it came into play.
    bool moves = false;
    int childIndex = -1;
    size_t slot = 0;  // index in the world's proxy list
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when not a part
    // A mesh's triangles, which the shape reads in place.
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // The object and its parents, watched for moves.
    std::vector<const SceneObject*> chain;
    std::vector<size_t> chainSlots;  // where it is in each of those objects' watcher lists
    // The collision filter in force: the collider's layer bit and the layers it meets.
    LayerMask group = 0;
    LayerMask mask = 0;
};

// One rigid body in play: a Bullet body whose compound holds the solid colliders below it.
// What every step's sync reads comes first.
struct Body {
    Rigidbody* rb = nullptr;
    uint64_t movedMark = 0;
    uint64_t transformKey = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultMotionState> motion;
    bool kinematic = true;
    float mass = 1;
    bool inWorld = false;
    bool partFilterChanged = false;  // so the body re-enters the world, dropping stale contacts
    ComponentRef ref;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Proxy*> parts;
    std::vector<const SceneObject*> chain;
    std::vector<size_t> chainSlots;  // where it is in each of those objects' watcher lists
    // The filter it was added with: its parts' layers and the layers any of them meets.
    LayerMask group = 0;
    LayerMask mask = 0;

    bool dynamic() const { return !kinematic; }
};

inline Body* bodyOfEntry(const btCollisionObject* o) {
    if (o->getUserIndex() == BodyEntry) return static_cast<Body*>(o->getUserPointer());
    if (o->getUserIndex() == ProxyEntry) return static_cast<Proxy*>(o->getUserPointer())->body;
    return nullptr;
}

inline bool isTriggerEntry(const btCollisionObject* o) {
    return o->getUserIndex() == ProxyEntry && static_cast<Proxy*>(o->getUserPointer())->trigger;
}

// The collider a collision object (and, for a body, the child index) stands for.
inline Collider* colliderOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == ProxyEntry) return static_cast<Proxy*>(o->getUserPointer())->collider;
    if (o->getUserIndex() == BodyEntry) {
        const auto* b = static_cast<Body*>(o->getUserPointer());
        if (b->parts.empty()) return nullptr;
        // A mesh inside a body reports its triangle, not its child: fall back to the first part.
        if (index < 0 || size_t(index) >= b->parts.size()) return b->parts.front()->collider;
        return b->parts[size_t(index)]->collider;
    }
    return nullptr;
}

// Only the pairs that can make an event or a response reach the narrow phase: never layers
// the matrix keeps apart, never two static colliders, never two parts of one body, solids
// only against a dynamic body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const Body* ba = bodyOfEntry(a);
        const Body* bb = bodyOfEntry(b);
        if (!ba && !bb) return false;
        if (ba == bb) return false;
        // A body without solid parts has an empty shape, which meets nothing.
        if ((ba && a->getUserIndex() == BodyEntry && ba->parts.empty()) || (bb && b->getUserIndex() == BodyEntry && bb->parts.empty()))
            return false;
        if (isTriggerEntry(a) || isTriggerEntry(b)) return true;
        return (ba && ba->dynamic()) || (bb && bb->dynamic());
    }
};

// A body's broadphase filter is the union of its parts'; Bullet asks this for each part of a
// compound against the other side, so a part meets only the layers its own layer meets.
inline bool shapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    if (a->getUserIndex() != ProxyEntry || b->getUserIndex() != ProxyEntry) return true;
    const auto* pa = static_cast<const Proxy*>(a->getUserPointer());
    const auto* pb = static_cast<const Proxy*>(b->getUserPointer());
    return (pa->group & pb->mask) && (pb->group & pa->mask);
}

inline int filterBits(LayerMask m) { return static_cast<int>(m); }

inline bool rayAccepts(const Collider* c, LayerMask mask, bool hitTriggers) {
    if (!c || !c->isActiveAndEnabled()) return false;
    if (c->isTrigger && !hitTriggers) return false;
    return (mask & layerBit(c->object().layer())) != 0;
}

// Where a ray from `from` to `to` enters a box (half extents `half` about `pose`), as a fraction
// of the ray and the face's outward normal; none when it misses or starts inside.
inline bool rayIntoBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to, float& fraction,
                       btVector3& normal) {
    const btMatrix3x3 toLocal = pose.getBasis().transpose();
    const btVector3 o = toLocal * (from - pose.getOrigin());
    const btVector3 d = toLocal * (to - from);
    float enter = 0, leave = 1;
    int face = -1;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (std::abs(o[a]) > half[a]) return false;
            continue;
        }
        float t0 = (-half[a] - o[a]) / d[a], t1 = (half[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            face = a;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (face < 0) return false;  // it starts inside
    btVector3 n(0, 0, 0);
    n[face] = d[face] > 0 ? -1.0f : 1.0f;
    fraction = enter;
    normal = pose.getBasis() * n;
    return true;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask m, bool t, const Body* s)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t), skip(s) {}
    LayerMask mask;
    bool triggers;
    const Body* skip;
    Collider* collider = nullptr;
    // Boxes of their own (roads, kerbs, zones) are met exactly here: Bullet's iterative convex
    // cast strays by centimetres on long boxes and can miss them altogether.
    struct BoxHit {
        float fraction = 2;
        btVector3 normal{0, 0, 0};
        Collider* collider = nullptr;
        const btCollisionObject* object = nullptr;
    };
    mutable BoxHit box;

    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == ProxyEntry) {
            const auto* proxy = static_cast<const Proxy*>(o->getUserPointer());
            if ((skip && proxy->body == skip) || !rayAccepts(proxy->collider, mask, triggers)) return false;
            if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
            const auto* shape = static_cast<const btBoxShape*>(o->getCollisionShape());
            float f = 0;
            btVector3 n;
            if (rayIntoBox(o->getWorldTransform(), shape->getHalfExtentsWithMargin(), m_rayFromWorld, m_rayToWorld, f, n) &&
                f < box.fraction)
                box = {f, n, proxy->collider, o};
            return false;
        }
        if (o->getUserIndex() == BodyEntry) {
            const auto* b = static_cast<const Body*>(o->getUserPointer());
            if (b == skip || b->parts.empty()) return false;
            // A body made of boxes alone (a traffic car) is met exactly here too, part by part;
            // a ray that starts inside a part does not meet that part, as Bullet's cast does not.
            for (const Proxy* part : b->parts)
                if (part->shapeKind != BoxShape) return true;
            const btTransform& pose = o->getWorldTransform();
            for (const Proxy* part : b->parts) {
                if (!rayAccepts(part->collider, mask, triggers)) continue;
                const auto* shape = static_cast<const btBoxShape*>(part->shape.get());
                float f = 0;
                btVector3 n;
                if (rayIntoBox(pose * b->compound->getChildTransform(part->childIndex), shape->getHalfExtentsWithMargin(), m_rayFromWorld,
                               m_rayToWorld, f, n) &&
                    f < box.fraction)
                    box = {f, n, part->collider, o};
            }
            return false;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = colliderOf(r.m_collisionObject, index);
        if (!rayAccepts(c, mask, triggers)) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    // Takes the nearest box met exactly when it is nearer than what Bullet found.
    void finish() {
        if (!box.collider || (hasHit() && m_closestHitFraction <= box.fraction)) return;
        m_closestHitFraction = box.fraction;
        m_collisionObject = box.object;
        m_hitNormalWorld = box.normal;
        m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, box.fraction);
        collider = box.collider;
    }
};

// The collision objects on a few layers, for rays that only ask whether anything on those
// layers is in the way (a car's sensors look for cars among thousands of kerbs and zones), in
// grids seen from above: the static colliders on those layers in a grid of the group's own, and
// everything that moves in one grid that every group shares (each ray skips the members on none
// of its layers), so that what moves is placed once after a sync or step however many groups
// there are. Each member keeps a box that holds its shape, which a ray is tested against as
// Bullet tests the leaves of its own trees, so a ray meets the same objects; only the order it
// meets them in differs, which no yes-or-no answer depends on. A box (a barrier, or a body of
// one box such as a traffic car) also keeps its pose and size, so that the ray meets it exactly
// without reaching into the collider's own records.
struct RayGroup {
    explicit RayGroup(LayerMask m) : mask(m) {}
    LayerMask mask;
    struct Member {
        btCollisionObject* object = nullptr;
        btVector3 bounds[2];  // a box that holds it
        bool box = false;
        bool trigger = false;
        LayerMask layer = 0;
        const Body* body = nullptr;  // the body it is or belongs to
        Collider* collider = nullptr;
        btTransform pose;
        btVector3 half;
        // A body's box: where it sits in the body (the compound's own record, which a part
        // moved inside its body changes in place).
        const btTransform* local = nullptr;
        uint32_t stamp = 0;  // the last ray that met its box
    };
    // Cell (ix, iz) of size `cell` from (x0, z0) lists the members whose boxes reach into it,
    // items[start[c] .. start[c + 1]); members over many cells are `large`.
    struct Grid {
        std::vector<Member> members;
        float cell = 8, x0 = 0, z0 = 0;
        int nx = 0, nz = 0;
        std::vector<uint32_t> start, items, large;
        uint32_t stamp = 0;  // the last ray through it
    };
    // Static colliders on its layers that have never moved, placed when the group is built.
    Grid still;
    // Only used while it leaves some of the world's objects out.
    bool worthwhile = false;
    // The changes of its layers' objects and the layers it was built from.
    uint64_t builtAt = UINT64_MAX, layersAt = UINT64_MAX;
};

inline btDbvtVolume& broadphaseVolume(btCollisionObject& o) { return static_cast<btDbvtProxy*>(o.getBroadphaseHandle())->leaf->volume; }

// What Bullet does with each broadphase leaf a ray reaches, for a group's members.
struct GroupRayTester {
    GroupRayTester(RayCallback& c, const btVector3& from, const btVector3& to) : cb(c) {
        fromTrans.setIdentity();
        fromTrans.setOrigin(from);
        toTrans.setIdentity();
        toTrans.setOrigin(to);
    }
    RayCallback& cb;
    btTransform fromTrans, toTrans;
    void Process(btCollisionObject* o) {
        if (cb.m_closestHitFraction == 0) return;
        if (cb.needsCollision(o->getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(fromTrans, toTrans, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    }
};

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btEmptyShape emptyShape;

    std::unordered_map<const Collider*, std::unique_ptr<Proxy>> proxyOf;
    size_t parkedCount = 0;

    // The proxy of a collider in play, or null.
    Proxy* inPlay(const Collider* c) const {
        auto it = proxyOf.find(c);
        return it == proxyOf.end() || it->second->parked ? nullptr : it->second.get();
    }
    std::vector<Proxy*> proxies;
    std::unordered_map<const Rigidbody*, std::unique_ptr<Body>> bodyOf;
    std::vector<Body*> bodies;
    std::vector<ComponentRef> wheels;
    // Where each wheel is in `wheels`, so adding and removing one costs the same however many
    // there are.
    std::unordered_map<const WheelCollider*, size_t> wheelSlot;
    Engine* engine = nullptr;
    // For each layer, the layers it meets.
    std::array<LayerMask, LayerCount> collidesWith;
    // Collision objects of each layer that entered or left the world (a body counts for the
    // layers of its parts).
    std::array<uint64_t, LayerCount> layerChanges{};
    // Rises when a sync or a step moves something (a sync that finds nothing moved leaves the
    // ray groups' grids as they are).
    uint64_t poseChanges = 0;
    // What a sync reads: the proxies and bodies each watched object is in the chain of, the
    // objects moved since the last sync, and the layers and matrix the filters were set from.
    struct Watcher {
        Proxy* proxy;
        Body* body;
    };
    std::unordered_map<const SceneObject*, std::vector<Watcher>> watchers;
    std::vector<ObjectRef> moved;
    uint64_t syncCount = 0;
    uint64_t matrixChanges = 0;
    uint64_t syncedLayers = UINT64_MAX, syncedMatrix = UINT64_MAX;
    std::vector<std::unique_ptr<RayGroup>> rayGroups;
    // The grid of what moves that the ray groups share, with the changes, layers and poses it
    // was built and placed from.
    RayGroup::Grid moving;
    uint64_t movingBuiltAt = UINT64_MAX, movingLayersAt = UINT64_MAX, movingPosesAt = UINT64_MAX;

    Impl() {
        collidesWith.fill(AllLayers);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        gCompoundChildShapePairCallback = &shapesCollide;
        gCompoundCompoundChildShapePairCallback = &shapesCollide;
        // Static colliders are thousands: only what moves gets its box refreshed.
        world.setForceUpdateAllAabbs(false);
        // A step moves broadphase boxes, whoever asks for it.
        world.setInternalTickCallback([](btDynamicsWorld* w, btScalar) { ++static_cast<Impl*>(w->getWorldUserInfo())->poseChanges; }, this);
    }
    ~Impl() {
        for (Body* b : bodies)
            if (b->inWorld) world.removeRigidBody(b->body.get());
        for (Proxy* p : proxies)
            if (p->object) world.removeCollisionObject(p->object.get());
    }

    // Lists a proxy or body under its object and each parent, which are watched from now on.
    template <class T>
    void watch(T& t, SceneObject& from) {
        t.chain.clear();
        t.chainSlots.clear();
        for (SceneObject* o = &from; o; o = o->parentObject()) {
            o->watchMoves();
            t.chain.push_back(o);
            std::vector<Watcher>& list = watchers[o];
            t.chainSlots.push_back(list.size());
            if constexpr (std::is_same_v<T, Proxy>)
                list.push_back({&t, nullptr});
            else
                list.push_back({nullptr, &t});
        }
    }
    // Each list loses its entry by moving its last one into the place (thousands of colliders
    // on one object leave in time to their number, not its square).
    template <class T>
    void unwatch(T& t) {
        for (size_t k = 0; k < t.chain.size(); ++k) {
            const SceneObject* o = t.chain[k];
            auto it = watchers.find(o);
            if (it == watchers.end()) continue;
            std::vector<Watcher>& list = it->second;
            const size_t slot = t.chainSlots[k];
            if (slot + 1 != list.size()) {
                list[slot] = list.back();
                const Watcher& w = list[slot];
                const auto moveSlot = [&](auto& other) {
                    for (size_t j = 0; j < other.chain.size(); ++j)
                        if (other.chain[j] == o) other.chainSlots[j] = slot;
                };
                if (w.proxy)
                    moveSlot(*w.proxy);
                else
                    moveSlot(*w.body);
            }
            list.pop_back();
        }
        t.chain.clear();
        t.chainSlots.clear();
        // An emptied list is kept for when its object is watched again (a traffic light's zone
        // comes and goes all the time); the lists of objects long gone are dropped now and then.
        if (watchers.size() > 4096 && watchers.size() > 16 * (proxies.size() + bodies.size()))
            std::erase_if(watchers, [](const auto& entry) { return entry.second.empty(); });
    }
    // After a move: listed again when its parents are no longer those it was listed under.
    template <class T>
    void rewatchIfReparented(T& t, SceneObject& from) {
        size_t i = 0;
        const SceneObject* o = &from;
        for (; o && i < t.chain.size() && t.chain[i] == o; o = o->parentObject()) ++i;
        if (!o && i == t.chain.size()) return;
        unwatch(t);
        watch(t, from);
    }

    void addObject(btCollisionObject& o, LayerMask group, LayerMask mask) {
        world.addCollisionObject(&o, filterBits(group), filterBits(mask));
        changed(layerBit(static_cast<const Proxy*>(o.getUserPointer())->collider->object().layer()));
    }
    void removeObject(btCollisionObject& o) {
        world.removeCollisionObject(&o);
        changed(layerBit(static_cast<const Proxy*>(o.getUserPointer())->collider->object().layer()));
    }
    // Counts a collision object of these layers entering or leaving the world.
    void changed(LayerMask layers) {
        for (int l = 0; l < LayerCount; ++l)
            if (layers & layerBit(l)) ++layerChanges[size_t(l)];
    }
    LayerMask partLayers(const Body& b) const {
        LayerMask layers = 0;
        for (const Proxy* p : b.parts) layers |= layerBit(p->collider->object().layer());
        return layers;
    }
    // How many objects of the mask's layers have entered or left the world.
    uint64_t changesIn(LayerMask mask) const {
        uint64_t n = 0;
        for (int l = 0; l < LayerCount; ++l)
            if (mask & layerBit(l)) n += layerChanges[size_t(l)];
        return n;
    }

    // The group of rays against `mask`, brought up to date; null when there is none to use.
    RayGroup* rayGroup(LayerMask mask) {
        RayGroup* g = nullptr;
        for (const auto& r : rayGroups)
            if (r->mask == mask) g = r.get();
        if (!g) {
            if (rayGroups.size() >= 8) return nullptr;
            g = rayGroups.emplace_back(std::make_unique<RayGroup>(mask)).get();
        }
        const uint64_t layers = engine ? engine->layerEpoch() : 0;
        const uint64_t changes = changesIn(mask);
        if (g->builtAt != changes || g->layersAt != layers) {
            buildRayGroup(*g);
            g->builtAt = changes;
            g->layersAt = layers;
            placeGrid(g->still);
        }
        if (!g->worthwhile) return nullptr;
        // Everything that moves, on any layer.
        const uint64_t all = changesIn(AllLayers);
        if (movingBuiltAt != all || movingLayersAt != layers) {
            buildMoving();
            movingBuiltAt = all;
            movingLayersAt = layers;
            movingPosesAt = UINT64_MAX;
        }
        if (movingPosesAt != poseChanges) {
            placeGrid(moving);
            movingPosesAt = poseChanges;
        }
        return g;
    }

    // The layers a collision object's colliders are on.
    static LayerMask layersOf(const btCollisionObject& o) {
        LayerMask layers = 0;
        if (o.getUserIndex() == ProxyEntry) {
            layers = layerBit(static_cast<const Proxy*>(o.getUserPointer())->collider->object().layer());
        } else if (o.getUserIndex() == BodyEntry) {
            for (const Proxy* p : static_cast<const Body*>(o.getUserPointer())->parts) layers |= layerBit(p->collider->object().layer());
        }
        return layers;
    }
    // Whether a collision object goes into a group's own grid (it never moves) or the shared one.
    static bool stillObject(const btCollisionObject& o) {
        return o.getUserIndex() == ProxyEntry && o.isStaticObject() && !static_cast<const Proxy*>(o.getUserPointer())->moves;
    }

    // The shared grid's members: every collision object on some layer that may move (bodies, the
    // zones they carry, static colliders that have moved).
    void buildMoving() {
        moving.members.clear();
        const btCollisionObjectArray& all = world.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            btCollisionObject* o = all[i];
            const LayerMask layers = layersOf(*o);
            if (!layers || stillObject(*o)) continue;
            RayGroup::Member& m = moving.members.emplace_back();
            m.object = o;
            m.layer = layers;
            describe(m);
        }
    }

    // Every collision object a ray against the group's mask could stop at: a collider of its
    // own on one of those layers, or a body with a part on one.
    void buildRayGroup(RayGroup& g) {
        g.still.members.clear();
        size_t members = 0;
        const btCollisionObjectArray& all = world.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            btCollisionObject* o = all[i];
            const LayerMask layers = layersOf(*o);
            if (!(layers & g.mask)) continue;
            ++members;
            if (!stillObject(*o)) continue;
            RayGroup::Member& m = g.still.members.emplace_back();
            m.object = o;
            m.layer = layers;
            describe(m);
        }
        // However many of the world's objects it holds, it leaves out the rest (thousands of
        // kerbs, buildings and zones in a town), which a ray through the world's own trees would
        // visit: turning it off past a share of the world made a frame half again as dear for a
        // few more cars.
        g.worthwhile = members < size_t(all.size());
    }

    // What a member is, which holds until its group is built again: a box of its own or a body
    // of one box is met exactly, from its pose and size.
    static void describe(RayGroup::Member& m) {
        btCollisionObject* o = m.object;
        m.box = false;
        m.local = nullptr;
        if (o->getUserIndex() == ProxyEntry) {
            const auto* p = static_cast<const Proxy*>(o->getUserPointer());
            if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                m.box = true;
                m.trigger = p->trigger;
                m.body = p->body;
                m.collider = p->collider;
                m.half = static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
            }
        } else if (o->getUserIndex() == BodyEntry) {
            const auto* b = static_cast<const Body*>(o->getUserPointer());
            if (b->parts.size() == 1 && b->parts.front()->shapeKind == BoxShape) {
                const Proxy& p = *b->parts.front();
                m.box = true;
                m.trigger = false;
                m.body = b;
                m.collider = p.collider;
                m.local = &b->compound->getChildTransform(p.childIndex);
                m.half = static_cast<const btBoxShape*>(p.shape.get())->getHalfExtentsWithMargin();
            }
        }
    }

    // Takes the members' poses as the last sync or step left them (a box's bounds from its pose,
    // which a sync followed by a step has set before the step refreshes the broadphase; any other
    // member's broadphase box), and sorts them into the grid's cells.
    void placeGrid(RayGroup::Grid& g) {
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (RayGroup::Member& m : g.members) {
            btCollisionObject* o = m.object;
            if (m.box) {
                m.pose = m.local ? o->getWorldTransform() * *m.local : o->getWorldTransform();
                // The box's own bounds, a little wider so that a ray grazing an edge still reaches
                // the exact test.
                const btMatrix3x3& r = m.pose.getBasis();
                const btVector3 reach(r[0].absolute().dot(m.half), r[1].absolute().dot(m.half), r[2].absolute().dot(m.half));
                const btVector3 slack(BoxBoundsSlack, BoxBoundsSlack, BoxBoundsSlack);
                m.bounds[0] = m.pose.getOrigin() - reach - slack;
                m.bounds[1] = m.pose.getOrigin() + reach + slack;
            } else {
                const btDbvtVolume& v = broadphaseVolume(*o);
                m.bounds[0] = v.Mins();
                m.bounds[1] = v.Maxs();
            }
            lo[0] = std::min(lo[0], m.bounds[0].x());
            lo[1] = std::min(lo[1], m.bounds[0].z());
            hi[0] = std::max(hi[0], m.bounds[1].x());
            hi[1] = std::max(hi[1], m.bounds[1].z());
        }
        g.large.clear();
        g.items.clear();
        g.start.clear();
        g.nx = g.nz = 0;
        if (g.members.empty()) return;
        // Cells of 8 m, or larger where that would make many more cells than members.
        g.cell = 8;
        const size_t most = 4 * g.members.size() + 4096;
        const auto cellsAcross = [&](float extent) { return std::min(int(extent / g.cell) + 1, 1 << 20); };
        while (size_t(cellsAcross(hi[0] - lo[0])) * size_t(cellsAcross(hi[1] - lo[1])) > most) g.cell *= 2;
        g.x0 = lo[0];
        g.z0 = lo[1];
        g.nx = cellsAcross(hi[0] - lo[0]);
        g.nz = cellsAcross(hi[1] - lo[1]);
        // Room for the most cells and for each member in a few of them, so that cars crossing
        // from cell to cell do not make the lists grow frame after frame.
        g.start.reserve(most + 1);
        g.items.reserve(4 * g.members.size());
        g.start.assign(size_t(g.nx) * size_t(g.nz) + 1, 0);
        // Two passes: count each cell's members, then fill them in.
        for (int pass = 0; pass < 2; ++pass) {
            for (uint32_t i = 0; i < g.members.size(); ++i) {
                const RayGroup::Member& m = g.members[i];
                const int ix0 = cellOf(g.cell, m.bounds[0].x(), g.x0, g.nx), ix1 = cellOf(g.cell, m.bounds[1].x(), g.x0, g.nx);
                const int iz0 = cellOf(g.cell, m.bounds[0].z(), g.z0, g.nz), iz1 = cellOf(g.cell, m.bounds[1].z(), g.z0, g.nz);
                if ((ix1 - ix0 + 1) * (iz1 - iz0 + 1) > 16) {
                    if (pass == 0) g.large.push_back(i);
                    continue;
                }
                for (int iz = iz0; iz <= iz1; ++iz)
                    for (int ix = ix0; ix <= ix1; ++ix) {
                        const size_t c = size_t(iz) * size_t(g.nx) + size_t(ix);
                        if (pass == 0)
                            ++g.start[c + 1];
                        else
                            g.items[g.start[c]++] = i;
                    }
            }
            if (pass == 0) {
                for (size_t c = 1; c < g.start.size(); ++c) g.start[c] += g.start[c - 1];
                g.items.resize(g.start.back());
            } else {
                // Filling moved each cell's start to the next cell's; move them back.
                for (size_t c = g.start.size() - 1; c > 0; --c) g.start[c] = g.start[c - 1];
                g.start[0] = 0;
            }
        }
    }
    static int cellOf(float cell, float at, float origin, int count) { return std::clamp(int((at - origin) / cell), 0, count - 1); }

    // The nearest rigid body above the collider, when it is in play.
    Body* bodyFor(const Collider& c) const {
        for (const SceneObject* o = &c.object(); o; o = o->parentObject())
            if (const Rigidbody* rb = rigidbodyOn(*o)) {
                auto it = bodyOf.find(rb);
                return it == bodyOf.end() ? nullptr : it->second.get();
            }
        return nullptr;
    }
    // The object's first rigid body, remembered while the object keeps its number of
    // components: thousands of colliders on one object would each scan all the others. What is
    // remembered is forgotten whenever a body or a collider leaves play and at every step.
    const Rigidbody* rigidbodyOn(const SceneObject& o) const {
        auto [it, fresh] = rigidbodyMemo.try_emplace(&o, RigidbodyMemo{});
        if (fresh || it->second.components != o.components().size()) it->second = {o.components().size(), o.getComponent<Rigidbody>()};
        return it->second.rb;
    }
    struct RigidbodyMemo {
        size_t components = 0;
        const Rigidbody* rb = nullptr;
    };
    mutable std::unordered_map<const SceneObject*, RigidbodyMemo> rigidbodyMemo;

    void buildShape(Proxy& p) {
        const Collider& c = *p.collider;
        const Vec3 s = glm::abs(p.scale);
        p.meshArray.reset();
        if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
            const Vec3 half = glm::max(glm::abs(b->size) * s * 0.5f, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(bt(half));
            // The margin sits inside the box; keep it small beside thin boxes.
            box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
            p.shape = std::move(box);
        } else if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
            p.shape = std::make_unique<btSphereShape>(std::max(sp->radius * maxAbs(s), 1e-4f));
        } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
            const int axis = std::clamp(cap->direction, 0, 2);
            const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::max(cap->radius * across, 1e-4f);
            const float straight = std::max(cap->height * s[axis] - 2 * r, 0.0f);
            if (axis == 0)
                p.shape = std::make_unique<btCapsuleShapeX>(r, straight);
            else if (axis == 1)
                p.shape = std::make_unique<btCapsuleShape>(r, straight);
            else
                p.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
        } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
            p.meshVertices.clear();
            for (const Vec3& v : m->vertices) p.meshVertices.push_back(bt(v * p.scale));
            p.meshIndices = m->triangles;
            // The loader refuses bad indices; a mesh changed by code is cut to its whole, valid triangles.
            const size_t whole = p.meshIndices.size() / 3 * 3;
            p.meshIndices.resize(whole);
            bool valid = !p.meshIndices.empty();
            for (int i : p.meshIndices) valid = valid && i >= 0 && size_t(i) < p.meshVertices.size();
            if (!valid) {
                p.shape = std::make_unique<btEmptyShape>();
                return;
            }
            p.meshArray = std::make_unique<btTriangleIndexVertexArray>(int(p.meshIndices.size() / 3), p.meshIndices.data(),
                                                                       int(3 * sizeof(int)), int(p.meshVertices.size()),
                                                                       p.meshVertices.front().m_floats, int(sizeof(btVector3)));
            p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
        } else {
            p.shape = std::make_unique<btEmptyShape>();
        }
    }

    // The collider's pose in the world, without scale.
    static btTransform colliderPose(const Collider& c) {
        const SceneObject& o = c.object();
        return worldTransform(o.transformPoint(c.center), o.rotation());
    }
    static btTransform objectPose(const SceneObject& o) { return worldTransform(o.position(), o.rotation()); }

    // Places a collider as a part of a body or as an object of its own, after its shape is built.
    void place(Proxy& p) {
        p.shape->setUserIndex(ProxyEntry);
        p.shape->setUserPointer(&p);
        const int layer = p.collider->object().layer();
        p.group = layerBit(layer);
        p.mask = maskOf(layer);
        p.body = bodyFor(*p.collider);
        p.trigger = p.collider->isTrigger;
        p.part = p.body && !p.trigger;
        if (p.part) {
            p.body->parts.push_back(&p);
            rebuildCompound(*p.body);
            return;
        }
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        p.object->setUserIndex(ProxyEntry);
        p.object->setUserPointer(&p);
        int flags = p.object->getCollisionFlags();
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= p.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        p.object->setCollisionFlags(flags);
        p.object->forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        p.object->setWorldTransform(colliderPose(*p.collider));
        addObject(*p.object, p.group, p.mask);
    }

    LayerMask maskOf(int layer) const { return layerBit(layer) ? collidesWith[size_t(layer)] : 0; }

    // Takes the collider's layer and the matrix's row for it; a changed filter puts its
    // collision object back into the world with it (or has its body's filter recomputed).
    void syncFilter(Proxy& p) {
        const int layer = p.collider->object().layer();
        const LayerMask group = layerBit(layer), mask = maskOf(layer);
        if (group == p.group && mask == p.mask) return;
        p.group = group;
        p.mask = mask;
        if (p.object) {
            removeObject(*p.object);
            addObject(*p.object, p.group, p.mask);
        } else if (p.part && p.body) {
            p.body->partFilterChanged = true;
        }
    }

    void unplace(Proxy& p) {
        if (p.object) {
            removeObject(*p.object);
            p.object.reset();
        }
        if (p.part && p.body) {
            std::erase(p.body->parts, &p);
            rebuildCompound(*p.body);
        }
        p.part = false;
        p.body = nullptr;
        p.childIndex = -1;
    }

    void replace(Proxy& p) {
        unplace(p);
        place(p);
    }

    // Takes a collider of its own out of play, keeping its collision object and shape.
    void park(Proxy& p) {
        removeObject(*p.object);
        p.parked = true;
        ++parkedCount;
    }

    // Puts a parked collider back as place() would, reusing what it kept when it is still a
    // collider of its own with the same shape.
    void unpark(Proxy& p) {
        p.parked = false;
        --parkedCount;
        const Collider& c = *p.collider;
        p.scale = c.object().lossyScale();
        p.transformKey = chainKey(c.object());
        const ShapeParams params = paramsOf(c, p.scale, p.shapeKind);
        Body* body = bodyFor(c);
        if (!(params == p.params) || (body && !c.isTrigger)) {
            p.params = params;
            p.object.reset();
            buildShape(p);
            place(p);
            return;
        }
        const int layer = c.object().layer();
        p.group = layerBit(layer);
        p.mask = maskOf(layer);
        p.body = body;
        p.trigger = c.isTrigger;
        p.part = false;
        int flags = p.object->getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_STATIC_OBJECT);
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= p.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        p.object->setCollisionFlags(flags);
        p.object->forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        p.object->setWorldTransform(colliderPose(c));
        addObject(*p.object, p.group, p.mask);
    }

    // Parked proxies of colliders that have gone are dropped now and then: once the parked have
    // doubled since the last look, so that thousands leaving at once cost a look each.
    void dropGoneParked() {
        if (parkedCount < std::max<size_t>(256, 2 * parkedAfterDrop)) return;
        for (auto it = proxyOf.begin(); it != proxyOf.end();)
            if (it->second->parked && !it->second->ref) {
                it = proxyOf.erase(it);
                --parkedCount;
            } else {
                ++it;
            }
        parkedAfterDrop = parkedCount;
    }
    size_t parkedAfterDrop = 0;

    // Puts the body's solid colliders into a fresh compound (Bullet keeps per-shape caches, so
    // the body leaves the world while its shape changes).
    void rebuildCompound(Body& b) {
        const bool was = b.inWorld;
        if (was) removeBody(b);
        auto compound = std::make_unique<btCompoundShape>(true, int(b.parts.size()));
        const btTransform inverse = objectPose(b.rb->object()).inverse();
        for (size_t i = 0; i < b.parts.size(); ++i) {
            Proxy& p = *b.parts[i];
            p.childIndex = int(i);
            compound->addChildShape(inverse * colliderPose(*p.collider), p.shape.get());
        }
        b.compound = std::move(compound);
        // The parts it lost are not known here: every layer counts as changed.
        changed(AllLayers);
        b.body->setCollisionShape(b.parts.empty() ? static_cast<btCollisionShape*>(&emptyShape) : b.compound.get());
        configureMass(b);
        if (was) addBody(b);
    }

    void configureMass(Body& b) {
        b.kinematic = b.rb->isKinematic;
        b.mass = std::max(b.rb->mass, 1e-6f);
        int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) {
            b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.body->setMassProps(0, btVector3(0, 0, 0));
        } else {
            b.body->setCollisionFlags(flags);
            btVector3 inertia(1, 1, 1);
            if (!b.parts.empty()) b.compound->calculateLocalInertia(b.mass, inertia);
            if (inertia.isZero()) inertia = btVector3(b.mass, b.mass, b.mass);
            b.body->setMassProps(b.mass, inertia);
        }
        b.body->updateInertiaTensor();
    }

    // A body without solid parts keeps its own object's layer.
    std::pair<LayerMask, LayerMask> bodyFilter(const Body& b) const {
        if (b.parts.empty()) {
            const int layer = b.rb->object().layer();
            return {layerBit(layer), maskOf(layer)};
        }
        LayerMask group = 0, mask = 0;
        for (const Proxy* p : b.parts) {
            group |= p->group;
            mask |= p->mask;
        }
        return {group, mask};
    }

    void addBody(Body& b) {
        std::tie(b.group, b.mask) = bodyFilter(b);
        world.addRigidBody(b.body.get(), filterBits(b.group), filterBits(b.mask));
        changed(partLayers(b));
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.inWorld = true;
    }
    void removeBody(Body& b) {
        world.removeRigidBody(b.body.get());
        changed(partLayers(b));
        b.inWorld = false;
    }

    void setBodyPose(Body& b, const btTransform& t) {
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.motion->setWorldTransform(t);
    }

    // Reads one collider's transform and shape into the simulation when they changed: its
    // transform when it may have moved, its filter when layers may have changed, its shape
    // when asked to.
    // A step that follows at once refreshes the broadphase boxes of what is active (bodies and
    // the zones they carry) itself, so the sync leaves those to it.
    void syncProxy(Proxy& p, bool mayHaveMoved, bool filters, bool shape, bool stepFollows) {
        const Collider& c = *p.collider;
        const uint64_t key = mayHaveMoved ? chainKey(c.object()) : p.transformKey;
        const bool moved = key != p.transformKey;
        if (moved) {
            p.transformKey = key;
            p.scale = c.object().lossyScale();
            rewatchIfReparented(p, c.object());
        }
        if (filters) syncFilter(p);
        if (!shape && !moved) return;
        const ShapeParams params = paramsOf(c, p.scale, p.shapeKind);
        if (!(params == p.params)) {
            p.params = params;
            unplace(p);
            buildShape(p);
            place(p);
            return;
        }
        if (!moved) return;
        ++poseChanges;
        if (p.object) {
            p.object->setWorldTransform(colliderPose(c));
            if (!stepFollows || !p.object->isActive()) world.updateSingleAabb(p.object.get());
            // A static collider that moves once may move again (one carried by a moving object
            // without a body): the ray groups take it among what moves from now on.
            if (p.object->isStaticObject() && !p.moves) {
                p.moves = true;
                changed(p.group);
            }
        } else if (p.part && &c.object() != &p.body->rb->object()) {
            const btTransform local = objectPose(p.body->rb->object()).inverse() * colliderPose(c);
            p.body->compound->updateChildTransform(p.childIndex, local, true);
        }
    }

    // A body's filter changes with its parts' (which mark it), or with its object's layer or the
    // matrix when it has none (`filters`).
    void syncBody(Body& b, bool mayHaveMoved, bool filters, bool stepFollows) {
        Rigidbody& rb = *b.rb;
        if (b.inWorld && (b.partFilterChanged || (filters && bodyFilter(b) != std::pair(b.group, b.mask)))) {
            removeBody(b);
            addBody(b);
        }
        b.partFilterChanged = false;
        if (rb.isKinematic != b.kinematic || std::max(rb.mass, 1e-6f) != b.mass) {
            removeBody(b);
            configureMass(b);
            // A body set free starts with the velocity code gave it, not the speed its transform moved at.
            b.body->setLinearVelocity(bt(rb.velocity_));
            b.body->setAngularVelocity(bt(rb.angularVelocity_));
            addBody(b);
        }
        const uint64_t key = mayHaveMoved ? chainKey(rb.object()) : b.transformKey;
        if (key != b.transformKey) {
            b.transformKey = key;
            rewatchIfReparented(b, rb.object());
            setBodyPose(b, objectPose(rb.object()));
            ++poseChanges;
            if (b.kinematic && !stepFollows) world.updateSingleAabb(b.body.get());
        }
        if (b.kinematic) {
            rb.force_ = Vec3(0);
            return;
        }
        if (rb.velocitySet_) {
            b.body->setLinearVelocity(bt(rb.velocity_));
            b.body->setAngularVelocity(bt(rb.angularVelocity_));
        }
    }

    // Transforms are looked at for the colliders and bodies whose object or a parent moved
    // since the last sync, filters when a layer or the matrix changed, and shapes in a full
    // sync (the step's, and one asked for outside the physics-step hooks) or of what moved.
    // The vehicle kit syncs before its rays, up to once a vehicle a step: those syncs are not
    // full, so a shape changed by a physics-step hook takes effect at the step.
    void syncAll(bool full, bool stepFollows = false) {
        const uint64_t mark = ++syncCount;
        bool listed = engine != nullptr;
        if (engine) {
            engine->takeMovedWatched(moved, listed);
            if (listed)
                for (const ObjectRef& r : moved)
                    if (const SceneObject* o = r.get())
                        if (auto it = watchers.find(o); it != watchers.end())
                            for (const Watcher& w : it->second) (w.proxy ? w.proxy->movedMark : w.body->movedMark) = mark;
        }
        const uint64_t layers = engine ? engine->layerEpoch() : syncedLayers + 1;
        const bool filters = layers != syncedLayers || matrixChanges != syncedMatrix;
        syncedLayers = layers;
        syncedMatrix = matrixChanges;
        for (size_t i = 0; i < proxies.size(); ++i) {
            Proxy& p = *proxies[i];
            const bool mayHaveMoved = !listed || p.movedMark == mark;
            if (full || mayHaveMoved || filters) syncProxy(p, mayHaveMoved, filters, full, stepFollows);
        }
        for (Body* b : bodies) syncBody(*b, !listed || b->movedMark == mark, filters, stepFollows);
    }
};
