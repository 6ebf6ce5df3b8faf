// The Bullet-backed physics world: colliders and bodies mirrored into a btDiscreteDynamicsWorld,
// transforms synced each step, and the layer collision matrix. Events and rays have their own
// sources (PhysicsWorldEvents.cpp, PhysicsWorldRays.cpp).
#include "platform/physics/PhysicsWorldInternal.h"

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) { impl_->engine = &engine; }

PhysicsWorld::~PhysicsWorld() = default;

// Adding a collider already in play changes nothing. A parked one gets its kept proxy back, and
// any other gets a new proxy.
void PhysicsWorld::add(Collider& c) {
    Impl& w = *impl_;
    if (auto it = w.proxyOf.find(&c); it != w.proxyOf.end()) {
        Proxy& p = *it->second;
        if (!p.parked) return;
        // Proxies are keyed by address, which a later collider can reuse, so the handle decides
        // whether this is the same component.
        if (p.ref == ComponentRef(&c)) {
            w.unpark(p);
            p.slot = w.proxies.size();
            w.proxies.push_back(&p);
            w.watch(p, c.object());
            return;
        }
        // Left by a collider that has gone, at the same address.
        --w.parkedCount;
        w.proxyOf.erase(it);
    }
    auto owned = std::make_unique<Proxy>();
    Proxy& p = *owned;
    p.ref = ComponentRef(&c);
    p.collider = &c;
    // The scale, key and parameters recorded here are what later syncs compare against. They come
    // before buildShape, which reads the scale, and place comes last because it needs the finished
    // shape.
    p.scale = c.object().lossyScale();
    p.transformKey = chainKey(c.object());
    p.params = paramsOf(c, p.scale, p.shapeKind);
    w.buildShape(p);
    p.slot = w.proxies.size();
    w.proxies.push_back(&p);
    w.watch(p, c.object());
    w.proxyOf.emplace(&c, std::move(owned));
    w.place(p);
}

// Leaves the proxy list by moving the last entry into the freed slot, so the list's order is not
// kept. `leftPlay` runs even when no proxy was in play.
void PhysicsWorld::remove(Collider& c) {
    Impl& w = *impl_;
    w.rigidbodyMemo.clear();
    auto it = w.proxyOf.find(&c);
    if (it != w.proxyOf.end() && !it->second->parked) {
        Proxy& p = *it->second;
        w.unwatch(p);
        const size_t slot = p.slot;
        w.proxies[slot] = w.proxies.back();
        w.proxies[slot]->slot = slot;
        w.proxies.pop_back();
        // Only a collider with a collision object of its own can be parked. A part lives in its
        // body's compound, which has to be rebuilt without it.
        if (p.object && !p.part) {
            w.park(p);
            w.dropGoneParked();
        } else {
            w.unplace(p);
            w.proxyOf.erase(it);
        }
    }
    leftPlay(ComponentRef(&c));
}

void PhysicsWorld::add(Rigidbody& rb) {
    Impl& w = *impl_;
    w.rigidbodyMemo.clear();
    if (w.bodyOf.count(&rb)) return;
    auto owned = std::make_unique<Body>();
    Body& b = *owned;
    b.ref = ComponentRef(&rb);
    b.rb = &rb;
    const btTransform pose = Impl::objectPose(rb.object());
    b.motion = std::make_unique<btDefaultMotionState>(pose);
    b.compound = std::make_unique<btCompoundShape>();
    // Mass 0 and the empty shape are placeholders: `configureMass` sets the real mass and the
    // kinematic flag before `addBody`, as Bullet looks at those flags when a body enters the
    // world.
    btRigidBody::btRigidBodyConstructionInfo info(0, b.motion.get(), &w.emptyShape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(BodyEntry);
    b.body->setUserPointer(&b);
    b.body->setWorldTransform(pose);
    b.transformKey = chainKey(rb.object());
    w.watch(b, rb.object());
    w.bodies.push_back(&b);
    // Must precede the loop below, since `bodyFor` finds bodies through this map. The record
    // itself does not move, so `b` stays valid.
    w.bodyOf.emplace(&rb, std::move(owned));
    w.configureMass(b);
    w.addBody(b);
    // Colliders already in play below it now belong to it.
    for (Collider* c : rb.object().getComponentsInChildren<Collider>()) {
        // A collider under a nearer rigid body fails the `bodyFor` test and stays with that body.
        if (Proxy* p = w.inPlay(c); p && w.bodyFor(*c) == &b) w.replace(*p);
    }
}

void PhysicsWorld::remove(Rigidbody& rb) {
    Impl& w = *impl_;
    w.rigidbodyMemo.clear();
    auto it = w.bodyOf.find(&rb);
    if (it == w.bodyOf.end()) return;
    // Kept alive to the end of the function: the loop below still compares proxies with its
    // address, while `bodyFor` no longer finds it.
    std::unique_ptr<Body> owned = std::move(it->second);
    w.unwatch(*owned);
    w.bodyOf.erase(it);
    std::erase(w.bodies, owned.get());
    if (owned->inWorld) w.removeBody(*owned);
    // Its colliders stay in play as static ones (or with a body further up).
    for (Proxy* p : std::vector<Proxy*>(w.proxies))
        if (p->body == owned.get()) {
            // Zones the body carried have an object to take out of the world; parts have none. The
            // fields are reset by hand because `unplace` would rebuild the dying body's compound
            // for each part.
            if (p->object) {
                w.removeObject(*p->object);
                p->object.reset();
            }
            p->part = false;
            p->body = nullptr;
            w.place(*p);
        }
}

void PhysicsWorld::add(WheelCollider& wheel) {
    // The slot is the index the `push_back` below will fill. A wheel already listed keeps its slot
    // and is not added twice.
    if (!impl_->wheelSlot.try_emplace(&wheel, impl_->wheels.size()).second) return;
    impl_->wheels.push_back(ComponentRef(&wheel));
}

void PhysicsWorld::remove(WheelCollider& wheel) {
    Impl& w = *impl_;
    const auto it = w.wheelSlot.find(&wheel);
    if (it == w.wheelSlot.end()) return;
    const size_t slot = it->second;
    w.wheelSlot.erase(it);
    if (slot + 1 != w.wheels.size()) {
        w.wheels[slot] = w.wheels.back();
        // The wheel moved into the gap needs its new slot recorded, or removing it later would
        // take out the wrong entry.
        if (auto* moved = static_cast<WheelCollider*>(w.wheels[slot].get())) w.wheelSlot[moved] = slot;
    }
    w.wheels.pop_back();
}

// No step follows, so moved colliders and kinematic bodies get their broadphase boxes refreshed at
// once and a ray cast straight after meets them in their new place.
void PhysicsWorld::syncTransforms() { impl_->syncAll(!engine_.inPhysicsStepHooks()); }

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    const LayerMask a = layerBit(layerA), b = layerBit(layerB);
    // `layerBit` gives 0 for a layer out of range, so a zero bit means a bad number.
    if (!a || !b) {
        logError("physics: cannot set whether layers " + std::to_string(layerA) + " and " + std::to_string(layerB) +
                 " collide: layers are 0 to " + std::to_string(LayerCount - 1));
        return;
    }
    // The next step (or syncTransforms) puts the changed filters in force.
    auto& m = impl_->collidesWith;
    ++impl_->matrixChanges;
    // Both rows change together to keep the matrix symmetric, which lets `layersCollide` read just
    // one. Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    if (ignore) {
        m[size_t(layerA)] &= ~b;
        m[size_t(layerB)] &= ~a;
    } else {
        m[size_t(layerA)] |= b;
        m[size_t(layerB)] |= a;
    }
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const { return (collisionMask(layerA) & layerBit(layerB)) != 0; }

LayerMask PhysicsWorld::collisionMask(int layer) const { return impl_->maskOf(layer); }

void PhysicsWorld::resetLayerCollisions() {
    impl_->collidesWith.fill(AllLayers);
    // Without this count the next sync would see no change and leave the old filters in force.
    ++impl_->matrixChanges;
}

// The order matters: scene changes are read in, forces applied, the world stepped, poses written
// back, and only then events and wheels handled, so those find objects where this step left them.
void PhysicsWorld::fixedStep(float dt) {
    Impl& w = *impl_;
    w.rigidbodyMemo.clear();
    w.world.setGravity(bt(gravity));
    w.syncAll(true, true);
    for (Body* b : w.bodies) {
        if (b->kinematic) continue;
        Rigidbody& rb = *b->rb;
        // Set at each step for each dynamic body, so changes to `gravity` or `useGravity` take
        // effect at the next one.
        b->body->setGravity(rb.useGravity ? bt(gravity) : btVector3(0, 0, 0));
        b->body->applyCentralForce(bt(rb.force_));
        // A force lasts one step; code that wants a steady push must add it again each time.
        rb.force_ = Vec3(0);
        // The sync above has already handed any velocity set by code to Bullet, so the mark can
        // go.
        rb.velocitySet_ = false;
    }
    // With 0 substeps Bullet advances once by exactly `dt`, without splitting or interpolating.
    w.world.stepSimulation(dt, 0);
    // Dynamic bodies: the simulation's pose and speed back to their objects.
    for (Body* b : w.bodies) {
        if (b->kinematic) continue;
        Rigidbody& rb = *b->rb;
        // Drag slows the body as 1 / (1 + drag × dt) per step.
        const btVector3 v = b->body->getLinearVelocity() / (1.0f + rb.drag * dt);
        const btVector3 av = b->body->getAngularVelocity() / (1.0f + rb.angularDrag * dt);
        // The slowed speeds go to both Bullet and the component so the two agree. With drag 0.5
        // and dt 0.02, a speed of 10 becomes 10 / 1.01, about 9.9.
        b->body->setLinearVelocity(v);
        b->body->setAngularVelocity(av);
        rb.velocity_ = vec(v);
        rb.angularVelocity_ = vec(av);
        const btTransform& t = b->body->getWorldTransform();
        SceneObject& o = rb.object();
        o.setPosition(vec(t.getOrigin()));
        o.setRotation(quat(t.getRotation()));
        // Taken after both writes, so the next sync does not mistake the simulation's own move for
        // one made by code and set the pose again.
        b->transformKey = chainKey(o);
    }
    updateEvents();
    updateWheels();
}

namespace physics {

btDiscreteDynamicsWorld& bulletWorld(PhysicsWorld& world) { return world.impl().world; }

// The world keeps ownership: the pointer dies when the Rigidbody leaves play, so callers should
// not hold it past that. Null too when the engine has no physics world.
btRigidBody* bulletBody(Rigidbody& rb) {
    if (!rb.attached()) return nullptr;
    PhysicsWorld* w = PhysicsWorld::of(rb.engine());
    if (!w) return nullptr;
    auto it = w->impl().bodyOf.find(&rb);
    return it == w->impl().bodyOf.end() ? nullptr : it->second->body.get();
}

Collider* colliderOf(const btCollisionObject& object, int childIndex) { return physics_detail::colliderOf(&object, childIndex); }

}  // namespace physics
