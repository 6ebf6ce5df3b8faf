// Rigid body registration.
#include "platform/physics/Rigidbody.h"

void Rigidbody::describe(ComponentType<Rigidbody>& type) {
    type.field("mass", &Rigidbody::mass).setOptional();
    type.field("isKinematic", &Rigidbody::isKinematic).setOptional();
    type.field("useGravity", &Rigidbody::useGravity).setOptional();
    type.field("drag", &Rigidbody::drag).setOptional();
    type.field("angularDrag", &Rigidbody::angularDrag).setOptional();
}
