// The physics of one engine: the colliders in play, the trigger-zone overlaps and contacts it
// reports each fixed step, dynamic bodies moved by their velocity, and ray casts.
//
// This first version finds overlaps between the colliders' world boxes and moves dynamic
// bodies without collision response; the Bullet-backed version keeps this interface.
#pragma once
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <set>
#include <utility>
#include <vector>

class Collider;

class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    static PhysicsWorld* of(Engine& engine) { return engine.module<PhysicsWorld>(); }

    Vec3 gravity{0, -9.81f, 0};

    void fixedStep(float dt) override;

    // Colliders enter play when they become active and enabled, and leave when they stop.
    void add(Collider& c);
    void remove(Collider& c);

    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit, LayerMask mask, bool hitTriggers) const;
    // Zones the collider is inside now, and the colliders inside a zone.
    std::vector<Collider*> zonesHolding(const Collider& c) const;
    std::vector<Collider*> collidersIn(const Collider& zone) const;

private:
    using Pair = std::pair<ComponentRef, ComponentRef>;  // (zone or first body, other)
    struct PairLess {
        bool operator()(const Pair& a, const Pair& b) const;
    };
    void moveBodies(float dt);
    void updateOverlaps();
    void notify(Collider& receiver, Collider& other, int kind);

    Engine& engine_;
    std::vector<ComponentRef> colliders_;
    std::set<Pair, PairLess> zonePairs_;
    std::set<Pair, PairLess> contactPairs_;
};
