// The physics of one engine, on Bullet: the colliders in play, the trigger-zone overlaps and
// contacts it reports each fixed step, bodies (dynamic ones simulated, kinematic ones moved by
// their transform), wheel rays and ray casts. Transforms are read into the simulation at every
// step (syncTransforms does it at once); Bullet types stay inside the physics layer.
#pragma once
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <memory>
#include <utility>
#include <vector>

class Collider;
class Rigidbody;
class WheelCollider;

class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    static PhysicsWorld* of(Engine& engine) { return engine.module<PhysicsWorld>(); }

    Vec3 gravity{0, -9.81f, 0};

    // The layer collision matrix: which layers' colliders meet, in contacts and in trigger
    // zones. Everything meets everything until a pair is ignored; ray casts keep their own
    // masks and are not affected. A scene sets it as it is built.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layersCollide(int layerA, int layerB) const;
    // The layers a collider on `layer` meets (none for a layer outside 0..31).
    LayerMask collisionMask(int layer) const;
    void resetLayerCollisions();

    void fixedStep(float dt) override;

    // Colliders, bodies and wheels enter play when they become active and enabled, and leave
    // when they stop (a collider leaving fires its zone exits at once).
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& rb);
    void remove(Rigidbody& rb);
    void add(WheelCollider& w);
    void remove(WheelCollider& w);

    // Reads every moved transform into the simulation now rather than at the next step (for a
    // query right after teleporting something).
    void syncTransforms();

    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit, LayerMask mask, bool hitTriggers) const;
    // Zones the collider is inside now, and the colliders inside a zone.
    std::vector<Collider*> zonesHolding(const Collider& c) const;
    std::vector<Collider*> collidersIn(const Collider& zone) const;

    // For BulletAccess.h: the simulation behind this world, opaque elsewhere.
    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    using Pair = std::pair<ComponentRef, ComponentRef>;  // (zone or first body, other)
    // Pairs kept sorted by their handles' keys, in flat vectors that keep their room.
    struct PairLess {
        bool operator()(const Pair& a, const Pair& b) const;
    };
    using Pairs = std::vector<Pair>;
    static void sortUnique(Pairs& pairs);
    static bool holds(const Pairs& sorted, const Pair& p);
    void updateEvents();
    void updateWheels();
    // Whatever the collider was inside (or held) it has left: exits fire, contacts end.
    void leftPlay(const ComponentRef& collider);
    void notify(Collider& receiver, Collider& other, int kind);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    Pairs zonePairs_;
    Pairs contactPairs_;
    // This step's pairs and their differences from the last step's.
    Pairs zonesNow_, contactsNow_, exits_, entries_, starts_;
    // The components a notification goes to, as a stack: a hook may cause another.
    std::vector<ComponentRef> receivers_;
};
