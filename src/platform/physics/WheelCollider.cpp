// Wheel collider registration.
#include "platform/physics/WheelCollider.h"

void WheelCollider::describe(ComponentType<WheelCollider>& type) {
    type.field("radius", &WheelCollider::radius).setOptional();
    type.field("suspensionDistance", &WheelCollider::suspensionDistance).setOptional();
    type.field("center", &WheelCollider::center).setOptional();
    type.field("mass", &WheelCollider::mass).setOptional();
}
