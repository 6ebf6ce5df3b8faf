// The registry of component kinds, and field copying for templates.
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Binding.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

// Keeps the registered component kinds and acts on their descriptions: lookups by name or type,
// field-by-field copies and the running of bindings. Kinds enter through insert and are searched
// in order of registration. copyFields walks the source kind's field list, reaches both
// components' storage through untyped pointers and lets the field's kind pick the real type.
// References go through the caller's remap functions on the way, and the component's own extras
// come last.
const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int argument";
        case ArgKind::Float:
            return "a float argument";
        case ArgKind::String:
            return "a string argument";
        case ArgKind::Object:
            return "an object argument";
    }
    return "?";
}

std::string demangledKindName(const std::type_info& t) {
    int status = 0;
    // The demangler returns a malloc'd buffer, so free must release it, not delete. If it fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(t.name());
}

const FieldDesc* ComponentTypeBase::findField(std::string_view name) const {
    for (const FieldDesc& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const OperationDesc* ComponentTypeBase::findOperation(std::string_view name) const {
    for (const OperationDesc& o : operations_)
        if (o.name == name) return &o;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::global() {
    // Built on the first call, so kinds registered during static initialization find it ready
    // whatever the order of the source files.
    static ComponentRegistry r;
    return r;
}

const ComponentTypeBase* ComponentRegistry::find(std::string_view kind) const {
    for (const auto& t : types_)
        if (t->kind() == kind) return t.get();
    return nullptr;
}

// A type registered under two kinds is found as the earlier one.
const ComponentTypeBase* ComponentRegistry::find(std::type_index type) const {
    for (const auto& t : types_)
        if (t->typeIndex() == type) return t.get();
    return nullptr;
}

void ComponentRegistry::insert(std::unique_ptr<ComponentTypeBase> t) {
    if (find(t->kind())) {
        logError("component kind " + t->kind() + " is already registered for another type; the first one stays");
        // Both finds scan only types_, so a refused kind is never found, and registering it again
        // is refused and logged again.
        refused_.push_back(std::move(t));
        return;
    }
    types_.push_back(std::move(t));
}

namespace {

// The casts are unchecked: T and isArray must match the storage exactly, as the field's
// declaration recorded them.
template <class T>
void copyValue(void* dst, const void* src, bool isArray) {
    if (isArray)
        *static_cast<std::vector<T>*>(dst) = *static_cast<const std::vector<T>*>(src);
    else
        *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

}  // namespace

void copyFields(Component& src, Component& dst, const std::function<ObjectRef(const ObjectRef&)>& remapObject,
                const std::function<ComponentRef(const ComponentRef&)>& remapComponent) {
    // Only src's kind is consulted, and access casts dst to that type unchecked, so both must be
    // of one kind. An unregistered source copies nothing, not even its extras.
    const ComponentTypeBase* t = src.type();
    if (!t) return;
    for (const FieldDesc& f : t->fields()) {
        void* d = f.access(dst);
        const void* s = f.access(src);
        switch (f.kind) {
            case FieldKind::Int:
                copyValue<int>(d, s, f.isArray);
                break;
            case FieldKind::Float:
                copyValue<float>(d, s, f.isArray);
                break;
            case FieldKind::Bool:
                copyValue<bool>(d, s, f.isArray);
                break;
            case FieldKind::String:
                copyValue<std::string>(d, s, f.isArray);
                break;
            case FieldKind::Vec3:
                copyValue<Vec3>(d, s, f.isArray);
                break;
            case FieldKind::Color:
                copyValue<Color>(d, s, f.isArray);
                break;
            case FieldKind::Curve:
                copyValue<Curve>(d, s, f.isArray);
                break;
            // Copies share the scene's materials and textures, as objects made from one template do.
            case FieldKind::Material:
                copyValue<std::shared_ptr<Material>>(d, s, f.isArray);
                break;
            case FieldKind::Texture:
                copyValue<std::shared_ptr<const Texture>>(d, s, f.isArray);
                break;
            case FieldKind::Record:
                f.copyRecords(d, s);
                break;
            case FieldKind::Object:
                if (f.isArray) {
                    auto& out = *static_cast<std::vector<ObjectRef>*>(d);
                    // Clearing comes before reading, so src and dst must be different components.
                    // Each source entry gives one entry, in order, even if its remap is empty.
                    out.clear();
                    for (const ObjectRef& r : *static_cast<const std::vector<ObjectRef>*>(s)) out.push_back(remapObject(r));
                } else {
                    *static_cast<ObjectRef*>(d) = remapObject(*static_cast<const ObjectRef*>(s));
                }
                break;
            case FieldKind::Binding: {
                auto& out = *static_cast<std::vector<Binding>*>(d);
                out = *static_cast<const std::vector<Binding>*>(s);
                for (Binding& b : out) b.target = remapObject(b.target);
                break;
            }
            case FieldKind::Component: {
                // The Ref type is unknown here, so the handles travel untyped; a single reference
                // is a list of one.
                std::vector<ComponentRef> refs = f.getRefs(s);
                for (ComponentRef& r : refs) r = remapComponent(r);
                f.setRefs(d, refs);
                break;
            }
        }
    }
    // Last, so an override finds the registered fields already copied.
    dst.copyExtrasFrom(src, remapObject);
}

void invokeBindings(const std::vector<Binding>& bindings, const OpArg& dynamic) {
    // Copy: an operation may change the control that holds these bindings.
    const std::vector<Binding> calls = bindings;
    for (const Binding& b : calls) {
        // Looked up just before its own call, since an earlier binding may have destroyed the
        // target.
        SceneObject* target = b.target.get();
        if (!target) continue;
        Component* c = target->getComponentByKind(b.component);
        if (!c) continue;
        // With a slider at 0.5, a binding that holds 3 passes 3 and one without an argument passes
        // 0.5.
        const bool hasOwn = !std::holds_alternative<std::monostate>(b.arg);
        target->engine().callOperation(*c, b.operation, hasOwn ? b.arg : dynamic);
    }
}
