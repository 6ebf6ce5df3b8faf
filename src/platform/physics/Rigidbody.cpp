// Rigid body registration and its entry into the physics world.
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"

// Enters the body into the engine's physics world on enable and takes it out on disable. When the
// engine has no physics world, both do nothing. Scenes may leave out any of the described fields.
void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->add(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->remove(*this);
}

void Rigidbody::describe(ComponentType<Rigidbody>& type) {
    type.field("mass", &Rigidbody::mass).setOptional();
    type.field("isKinematic", &Rigidbody::isKinematic).setOptional();
    type.field("useGravity", &Rigidbody::useGravity).setOptional();
    type.field("drag", &Rigidbody::drag).setOptional();
    type.field("angularDrag", &Rigidbody::angularDrag).setOptional();
}
