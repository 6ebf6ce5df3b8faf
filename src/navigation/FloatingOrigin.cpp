// The world shift.
#include "navigation/FloatingOrigin.h"

#include "platform/core/SceneObject.h"

void FloatingOrigin::onPhysicsStep() {
    const Vec3 p = object().position();
    // Heights never change: only the horizontal drift is shifted back.
    const Vec3 offset{p.x, 0, p.z};
    if (!(math::length(offset) > threshold)) return;
    for (const ObjectRef& r : objects)
        if (SceneObject* o = r.get()) o->setPosition(o->position() - offset);
}

void FloatingOrigin::describe(ComponentType<FloatingOrigin>& type) {
    type.field("objects", &FloatingOrigin::objects);
    type.field("threshold", &FloatingOrigin::threshold).setOptional();
}
