// Collider bookkeeping shared by every kind.
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// Puts a collider into its engine's physics world on enable and takes it out on disable, doing
// nothing where the engine has none; body and tag are looked up per call.
Rigidbody* Collider::attachedRigidbody() const { return object().getComponentInParent<Rigidbody>(); }

const std::string& Collider::tag() const { return object().tag(); }

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->add(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->remove(*this);
}
