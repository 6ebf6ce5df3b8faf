// Handle resolution through the engine's generation-checked slots.
#include "platform/core/Handles.h"

#include "platform/core/Engine.h"

// Turns pointers into slot-and-generation handles and asks the engine to resolve them on each
// access, so a null pointer or an unattached component gives a handle that reads as empty.
ObjectRef::ObjectRef(SceneObject* object) {
    if (object) *this = object->ref();
}

SceneObject* ObjectRef::get() const { return engine_ ? engine_->resolve(slot_, gen_) : nullptr; }

SceneObject* ObjectRef::operator->() const {
    SceneObject* o = get();
    if (!o) throw EmptyHandleError("reference to a missing or destroyed object");
    return o;
}

ComponentRef::ComponentRef(Component* c) {
    if (c && c->attached()) *this = c->engine().refOf(*c);
}

Component* ComponentRef::get() const { return engine_ ? engine_->resolveComponent(slot_, gen_) : nullptr; }
