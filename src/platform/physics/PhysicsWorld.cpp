// Overlaps, contacts, body motion and ray casts.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace {
enum HookKind { ZoneEnter, ZoneExit, Contact };

// Ray against a box: the entry distance, or a negative number for a miss.
float rayBox(const Vec3& o, const Vec3& d, const Bounds& b, Vec3& normal) {
    float tmin = 0, tmax = INFINITY;
    int hitAxis = -1;
    float hitSign = 0;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
            if (o[a] < b.min[a] || o[a] > b.max[a]) return -1;
            continue;
        }
        float t1 = (b.min[a] - o[a]) / d[a], t2 = (b.max[a] - o[a]) / d[a];
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            hitAxis = a;
            hitSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    (void)hitSign;
    normal = Vec3(0);
    // The face the ray came through faces back along the ray.
    if (hitAxis >= 0) normal[hitAxis] = d[hitAxis] > 0 ? -1.0f : 1.0f;
    return tmin;
}

// Möller–Trumbore; the distance along d, or negative for a miss.
float rayTriangle(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c, Vec3& normal) {
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) return -1;
    const float inv = 1.0f / det;
    const Vec3 s = o - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) return -1;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0 || u + v > 1) return -1;
    const float t = glm::dot(e2, q) * inv;
    if (t < 0) return -1;
    normal = glm::normalize(glm::cross(e1, e2));
    if (glm::dot(normal, d) > 0) normal = -normal;
    return t;
}

}  // namespace

bool PhysicsWorld::PairLess::operator()(const Pair& a, const Pair& b) const {
    if (a.first.key() != b.first.key()) return a.first.key() < b.first.key();
    return a.second.key() < b.second.key();
}

void PhysicsWorld::add(Collider& c) {
    const ComponentRef r(&c);
    if (std::find(colliders_.begin(), colliders_.end(), r) == colliders_.end()) colliders_.push_back(r);
}

void PhysicsWorld::remove(Collider& c) {
    const ComponentRef r(&c);
    std::erase(colliders_, r);
    // Whatever it was inside (or held) it has left now, so counts never stick.
    for (auto it = zonePairs_.begin(); it != zonePairs_.end();) {
        if (it->first == r || it->second == r) {
            const Pair p = *it;
            it = zonePairs_.erase(it);
            auto* zone = static_cast<Collider*>(p.first.get());
            auto* other = static_cast<Collider*>(p.second.get());
            if (zone && other) {
                notify(*zone, *other, ZoneExit);
                notify(*other, *zone, ZoneExit);
            }
        } else {
            ++it;
        }
    }
    for (auto it = contactPairs_.begin(); it != contactPairs_.end();)
        it = (it->first == r || it->second == r) ? contactPairs_.erase(it) : std::next(it);
}

void PhysicsWorld::notify(Collider& receiver, Collider& other, int kind) {
    SceneObject& o = receiver.object();
    if (!o.activeInHierarchy()) return;
    const std::string tag = other.tag();
    std::vector<SceneObject*> targets{&o};
    if (Rigidbody* rb = receiver.attachedRigidbody(); rb && &rb->object() != &o) targets.push_back(&rb->object());
    for (SceneObject* t : targets) {
        // Copy: a hook may add or remove components.
        std::vector<ComponentRef> comps;
        for (const auto& c : t->components()) comps.emplace_back(c.get());
        for (const ComponentRef& cr : comps) {
            Component* c = cr.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            const char* what = kind == ZoneEnter ? "zone-enter hook" : kind == ZoneExit ? "zone-exit hook" : "contact hook";
            engine_.guarded(c, what, [&] {
                if (kind == ZoneEnter)
                    c->onZoneEnter(other, tag);
                else if (kind == ZoneExit)
                    c->onZoneExit(other, tag);
                else
                    c->onContact(other, tag);
            });
        }
    }
}

void PhysicsWorld::fixedStep(float dt) {
    moveBodies(dt);
    updateOverlaps();
}

void PhysicsWorld::moveBodies(float dt) {
    for (Rigidbody* rb : engine_.findComponents<Rigidbody>()) {
        if (!rb->isActiveAndEnabled() || rb->isKinematic) {
            rb->force_ = Vec3(0);
            continue;
        }
        Vec3 a = rb->force_ / std::max(rb->mass, 1e-6f);
        if (rb->useGravity) a += gravity;
        rb->velocity_ += a * dt;
        rb->velocity_ *= 1.0f / (1.0f + rb->drag * dt);
        rb->force_ = Vec3(0);
        SceneObject& o = rb->object();
        o.setPosition(o.position() + rb->velocity_ * dt);
    }
}

void PhysicsWorld::updateOverlaps() {
    std::erase_if(colliders_, [](const ComponentRef& r) { return !r.get(); });
    struct Entry {
        Collider* c;
        Rigidbody* rb;
        Bounds b;
    };
    std::vector<Entry> live;
    live.reserve(colliders_.size());
    for (const ComponentRef& r : colliders_) {
        auto* c = static_cast<Collider*>(r.get());
        if (c && c->isActiveAndEnabled()) live.push_back({c, c->attachedRigidbody(), c->worldBounds()});
    }
    std::set<Pair, PairLess> zones, contacts;
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t j = i + 1; j < live.size(); ++j) {
            const Entry& a = live[i];
            const Entry& b = live[j];
            // Events need a body on at least one side; parts of one body never meet.
            if (!a.rb && !b.rb) continue;
            if (a.rb && a.rb == b.rb) continue;
            if (!a.b.intersects(b.b)) continue;
            if (a.c->isTrigger || b.c->isTrigger) {
                const Entry& zone = a.c->isTrigger ? a : b;
                const Entry& other = a.c->isTrigger ? b : a;
                zones.insert({ComponentRef(zone.c), ComponentRef(other.c)});
            } else {
                const bool dynamic = (a.rb && !a.rb->isKinematic) || (b.rb && !b.rb->isKinematic);
                if (dynamic) contacts.insert({ComponentRef(a.c), ComponentRef(b.c)});
            }
        }
    }
    // Exits first, then entries, each in a fixed order.
    for (const Pair& p : zonePairs_) {
        if (zones.count(p)) continue;
        auto* zone = static_cast<Collider*>(p.first.get());
        auto* other = static_cast<Collider*>(p.second.get());
        if (zone && other) {
            notify(*zone, *other, ZoneExit);
            notify(*other, *zone, ZoneExit);
        }
    }
    const std::set<Pair, PairLess> before = std::move(zonePairs_);
    zonePairs_ = zones;
    for (const Pair& p : zones) {
        if (before.count(p)) continue;
        auto* zone = static_cast<Collider*>(p.first.get());
        auto* other = static_cast<Collider*>(p.second.get());
        if (zone && other) {
            notify(*zone, *other, ZoneEnter);
            notify(*other, *zone, ZoneEnter);
        }
    }
    const std::set<Pair, PairLess> touching = std::move(contactPairs_);
    contactPairs_ = contacts;
    for (const Pair& p : contacts) {
        if (touching.count(p)) continue;
        auto* a = static_cast<Collider*>(p.first.get());
        auto* b = static_cast<Collider*>(p.second.get());
        if (a && b) {
            notify(*a, *b, Contact);
            notify(*b, *a, Contact);
        }
    }
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit, LayerMask mask,
                           bool hitTriggers) const {
    const float len = glm::length(direction);
    if (len < 1e-12f || maxDistance <= 0) return false;
    const Vec3 d = direction / len;
    RaycastHit best;
    best.distance = maxDistance;
    bool found = false;
    for (const ComponentRef& r : colliders_) {
        auto* c = static_cast<Collider*>(r.get());
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->isTrigger && !hitTriggers) continue;
        if (!(mask & layerBit(c->object().layer()))) continue;
        Vec3 normal;
        float t = -1;
        if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            Vec3 n;
            if (rayBox(origin, d, mesh->worldBounds(), n) < 0) continue;
            const Mat4 m = mesh->object().localToWorld();
            for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
                const auto v = [&](size_t k) { return Vec3(m * Vec4(mesh->vertices[size_t(mesh->triangles[i + k])], 1)); };
                Vec3 tn;
                const float tt = rayTriangle(origin, d, v(0), v(1), v(2), tn);
                if (tt >= 0 && (t < 0 || tt < t)) {
                    t = tt;
                    normal = tn;
                }
            }
        } else {
            t = rayBox(origin, d, c->worldBounds(), normal);
        }
        if (t >= 0 && t <= best.distance) {
            best = {c, origin + d * t, normal, t};
            found = true;
        }
    }
    if (found && hit) *hit = best;
    return found;
}

std::vector<Collider*> PhysicsWorld::zonesHolding(const Collider& c) const {
    std::vector<Collider*> out;
    for (const Pair& p : zonePairs_)
        if (p.second.get() == &c) out.push_back(static_cast<Collider*>(p.first.get()));
    return out;
}

std::vector<Collider*> PhysicsWorld::collidersIn(const Collider& zone) const {
    std::vector<Collider*> out;
    for (const Pair& p : zonePairs_)
        if (p.first.get() == &zone) out.push_back(static_cast<Collider*>(p.second.get()));
    return out;
}

namespace physics {
bool raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit, LayerMask mask,
             bool hitTriggers) {
    const PhysicsWorld* w = PhysicsWorld::of(engine);
    return w && w->raycast(origin, direction, maxDistance, hit, mask, hitTriggers);
}
}  // namespace physics
