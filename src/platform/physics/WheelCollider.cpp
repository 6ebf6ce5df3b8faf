// Wheel collider registration and its entry into the physics world.
#include "platform/physics/WheelCollider.h"

#include "platform/physics/PhysicsWorld.h"

// Enters the wheel into the physics world on enable and takes it out on disable, so that the
// physics step casts its ray only in between.
void WheelCollider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->add(*this);
}

void WheelCollider::onDisable() {
    // No step updates a disabled wheel, so the last result would otherwise stay.
    grounded_ = false;
    if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->remove(*this);
}

void WheelCollider::describe(ComponentType<WheelCollider>& type) {
    type.field("radius", &WheelCollider::radius).setOptional();
    type.field("suspensionDistance", &WheelCollider::suspensionDistance).setOptional();
    type.field("center", &WheelCollider::center).setOptional();
    type.field("mass", &WheelCollider::mass).setOptional();
}
