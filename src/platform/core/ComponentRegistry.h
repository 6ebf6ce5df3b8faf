// The component registry: each component kind declares its scene-configured fields (with
// the minimum lengths of its arrays), its operations (bound to buttons, sliders and delayed
// calls), and how to make one. The scene loader, cloning from templates and scripts use it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Handles.h"
#include "platform/core/Math.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

enum class FieldKind { Int, Float, Bool, String, Vec3, Color, Curve, Object, Component, Binding, Material, Texture, Record };

struct Binding;
class Material;
class Texture;

struct FieldDesc {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool isArray = false;
    bool optional = false;
    size_t minLength = 0;
    // For Component fields: the kind's display name and a check that a component is one.
    std::string componentKind;
    std::function<bool(const ::Component*)> isA;
    // Typed access to Ref<T> fields (single or array) through untyped handles.
    std::function<std::vector<ComponentRef>(const void*)> getRefs;
    std::function<void(void*, const std::vector<ComponentRef>&)> setRefs;
    // The field's storage inside a component of the owning kind.
    std::function<void*(::Component&)> access;

    // For an array of records (FieldKind::Record): the fields of one record, each reached
    // inside a record through its `accessRecord`, and the array's length, elements and copy.
    std::vector<FieldDesc> recordFields;
    std::function<void*(void*)> accessRecord;
    std::function<size_t(const void*)> recordCount;
    std::function<void(void*, size_t)> resetRecords;  // clears, then holds n default records
    std::function<void*(void*, size_t)> recordAt;
    std::function<void(void*, const void*)> copyRecords;

    // Fields are required in scene files unless marked optional (then they keep the value
    // the component was constructed with).
    FieldDesc& setOptional() {
        optional = true;
        return *this;
    }
    FieldDesc& atLeast(size_t n) {
        minLength = n;
        return *this;
    }
};

// An operation's argument, as a button binding, a slider or a script gives it.
using OpArg = std::variant<std::monostate, int, float, std::string, ObjectRef>;
enum class ArgKind { None, Int, Float, String, Object };
const char* argKindName(ArgKind k);

struct OperationDesc {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(::Component&, const OpArg&)> call;
    // What a binding's argument must be beyond its type, checked at load: the problem, or an
    // empty text. A binding without an argument is checked with the type's zero.
    std::function<std::string(const OpArg&)> checkArg;

    OperationDesc& check(std::function<std::string(const OpArg&)> fn) {
        checkArg = std::move(fn);
        return *this;
    }
};

// A problem a kind's own check finds in its scene values (beyond types and lengths).
struct FieldProblem {
    std::string field;
    std::string what;
};

// What a kind's scene check may look up at load: the objects around a component as the file
// describes them (their tags, component kinds and parents).
struct SceneObjectFacts {
    std::string path;
    std::string tag;
    std::vector<std::string> kinds;
    const SceneObjectFacts* parent = nullptr;
    bool hasKind(std::string_view kind) const {
        for (const std::string& k : kinds)
            if (k == kind) return true;
        return false;
    }
};
class SceneFacts {
public:
    virtual ~SceneFacts() = default;
    // The component's own object.
    virtual const SceneObjectFacts& self() const = 0;
    // The object an object or component field names (entry `index` of an array field); null
    // when it names none.
    virtual const SceneObjectFacts* named(std::string_view field, size_t index = 0) const = 0;
};

class ComponentTypeBase {
public:
    explicit ComponentTypeBase(std::string kind, std::type_index type) : kind_(std::move(kind)), type_(type) {}
    virtual ~ComponentTypeBase() = default;

    const std::string& kind() const { return kind_; }
    std::type_index typeIndex() const { return type_; }
    const std::vector<FieldDesc>& fields() const { return fields_; }
    const std::vector<OperationDesc>& operations() const { return operations_; }
    const FieldDesc* findField(std::string_view name) const;
    const OperationDesc* findOperation(std::string_view name) const;
    virtual std::unique_ptr<::Component> create() const = 0;
    // Checks across fields (an array as long as a count says), run at load on the scene's values.
    void runCheck(const ::Component& c, std::vector<FieldProblem>& problems) const {
        if (check_) check_(c, problems);
    }
    bool hasCheck() const { return bool(check_); }
    // Checks against the objects around the component (what a reference names, the parents).
    void runSceneCheck(const SceneFacts& facts, std::vector<FieldProblem>& problems) const {
        if (sceneCheck_) sceneCheck_(facts, problems);
    }
    bool hasSceneCheck() const { return bool(sceneCheck_); }

    // The hooks (Component::Hook bits) this kind overrides, found when it is registered: the
    // engine calls only those.
    uint8_t hooks() const { return hooks_; }

protected:
    uint8_t hooks_ = 0xFF;
    std::function<void(const ::Component&, std::vector<FieldProblem>&)> check_;
    std::function<void(const SceneFacts&, std::vector<FieldProblem>&)> sceneCheck_;
    std::string kind_;
    std::type_index type_;
    std::vector<FieldDesc> fields_;
    std::vector<OperationDesc> operations_;
};

namespace detail {
// Whether T overrides a hook: naming it through T finds Component's own public hook (of type
// `R (Component::*)(...)`) only when nothing between them declares it; an override declared
// protected or private cannot be named from here at all.
#define VILAREJO_OVERRIDES(hook)                                                      \
    template <class T>                                                                \
    constexpr bool overrides_##hook() {                                               \
        if constexpr (requires { &T::hook; })                                         \
            return !std::is_same_v<decltype(&T::hook), decltype(&::Component::hook)>; \
        else                                                                          \
            return true;                                                              \
    }
VILAREJO_OVERRIDES(onPhysicsStep)
VILAREJO_OVERRIDES(onFrame)
VILAREJO_OVERRIDES(onLateFrame)
VILAREJO_OVERRIDES(onZoneEnter)
VILAREJO_OVERRIDES(onZoneExit)
VILAREJO_OVERRIDES(onContact)
#undef VILAREJO_OVERRIDES

template <class T>
constexpr uint8_t hooksOf() {
    uint8_t h = 0;
    if (overrides_onPhysicsStep<T>()) h |= ::Component::HookPhysicsStep;
    if (overrides_onFrame<T>()) h |= ::Component::HookFrame;
    if (overrides_onLateFrame<T>()) h |= ::Component::HookLateFrame;
    if (overrides_onZoneEnter<T>()) h |= ::Component::HookZoneEnter;
    if (overrides_onZoneExit<T>()) h |= ::Component::HookZoneExit;
    if (overrides_onContact<T>()) h |= ::Component::HookContact;
    return h;
}

template <class M>
struct FieldTraits;
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
};
template <>
struct FieldTraits<Curve> {
    static constexpr FieldKind kind = FieldKind::Curve;
};
template <>
struct FieldTraits<ObjectRef> {
    static constexpr FieldKind kind = FieldKind::Object;
};
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static constexpr FieldKind kind = FieldKind::Material;
};
template <>
struct FieldTraits<std::shared_ptr<const Texture>> {
    static constexpr FieldKind kind = FieldKind::Texture;
};
template <>
struct FieldTraits<Binding> {
    static constexpr FieldKind kind = FieldKind::Binding;
};
template <class U>
struct FieldTraits<Ref<U>> {
    static constexpr FieldKind kind = FieldKind::Component;
    using Target = U;
};

template <class M>
struct ArrayTraits {
    static constexpr bool isArray = false;
    using Element = M;
};
template <class E>
struct ArrayTraits<std::vector<E>> {
    static constexpr bool isArray = true;
    using Element = E;
};
}  // namespace detail

std::string demangledKindName(const std::type_info& t);

// The fields of a plain record kept in an array field (`GPS.points`). Records hold values
// only (numbers, booleans, strings, vectors, colours and arrays of them), never references.
template <class R>
class RecordType {
public:
    template <class M>
    FieldDesc& field(std::string name, M R::*member) {
        using Element = typename detail::ArrayTraits<M>::Element;
        constexpr FieldKind kind = detail::FieldTraits<Element>::kind;
        static_assert(kind == FieldKind::Int || kind == FieldKind::Float || kind == FieldKind::Bool || kind == FieldKind::String ||
                          kind == FieldKind::Vec3 || kind == FieldKind::Color,
                      "a record holds values, never references, curves or bindings");
        FieldDesc d;
        d.name = std::move(name);
        d.kind = kind;
        d.isArray = detail::ArrayTraits<M>::isArray;
        d.accessRecord = [member](void* record) -> void* { return &(static_cast<R*>(record)->*member); };
        fields.push_back(std::move(d));
        return fields.back();
    }
    std::vector<FieldDesc> fields;
};

template <class T>
class ComponentType : public ComponentTypeBase {
public:
    explicit ComponentType(std::string kind) : ComponentTypeBase(std::move(kind), typeid(T)) { hooks_ = detail::hooksOf<T>(); }

    std::unique_ptr<::Component> create() const override { return std::make_unique<T>(); }

    // Declares a scene-configured field: int, float, bool, string, Vec3, Color, Curve,
    // ObjectRef, Ref<Kind>, MaterialRef, TextureRef, or a std::vector of any of them.
    template <class M, class Owner>
    FieldDesc& field(std::string name, M Owner::*member) {
        return field<M>(std::move(name), std::function<M&(T&)>([member](T& c) -> M& { return c.*member; }));
    }
    // The same for storage a function finds in the component: fields a kind makes up when it
    // registers (the sliders of the settings a game gives the pause menu).
    template <class M>
    FieldDesc& field(std::string name, std::function<M&(T&)> at) {
        using Element = typename detail::ArrayTraits<M>::Element;
        static_assert(detail::FieldTraits<Element>::kind != FieldKind::Binding || detail::ArrayTraits<M>::isArray,
                      "bindings are declared as std::vector<Binding>");
        static_assert(detail::FieldTraits<Element>::kind != FieldKind::Curve || !detail::ArrayTraits<M>::isArray,
                      "a field holds one curve, not an array of them");
        FieldDesc d;
        d.name = std::move(name);
        d.kind = detail::FieldTraits<Element>::kind;
        d.isArray = detail::ArrayTraits<M>::isArray;
        if constexpr (detail::FieldTraits<Element>::kind == FieldKind::Component) {
            using Target = typename detail::FieldTraits<Element>::Target;
            d.componentKind = demangledKindName(typeid(Target));
            d.isA = [](const ::Component* c) { return dynamic_cast<const Target*>(c) != nullptr; };
            if constexpr (detail::ArrayTraits<M>::isArray) {
                d.getRefs = [](const void* p) {
                    std::vector<ComponentRef> out;
                    for (const auto& r : *static_cast<const M*>(p)) out.push_back(r.untyped());
                    return out;
                };
                d.setRefs = [](void* p, const std::vector<ComponentRef>& refs) {
                    auto& v = *static_cast<M*>(p);
                    v.clear();
                    for (const auto& r : refs) v.push_back(Element::fromUntyped(r));
                };
            } else {
                d.getRefs = [](const void* p) { return std::vector<ComponentRef>{static_cast<const M*>(p)->untyped()}; };
                d.setRefs = [](void* p, const std::vector<ComponentRef>& refs) {
                    *static_cast<M*>(p) = refs.empty() ? M{} : M::fromUntyped(refs.front());
                };
            }
        }
        d.access = [at = std::move(at)](::Component& c) -> void* { return &at(static_cast<T&>(c)); };
        fields_.push_back(std::move(d));
        return fields_.back();
    }

    // Declares an array of plain records, whose fields `describeRecord` declares.
    template <class R, class Owner>
    FieldDesc& records(std::string name, std::vector<R> Owner::*member,
                       const std::type_identity_t<std::function<void(RecordType<R>&)>>& describeRecord) {
        RecordType<R> record;
        describeRecord(record);
        FieldDesc d;
        d.name = std::move(name);
        d.kind = FieldKind::Record;
        d.isArray = true;
        d.recordFields = std::move(record.fields);
        d.recordCount = [](const void* p) { return static_cast<const std::vector<R>*>(p)->size(); };
        d.resetRecords = [](void* p, size_t n) {
            auto& v = *static_cast<std::vector<R>*>(p);
            v.clear();
            v.resize(n);
        };
        d.recordAt = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<R>*>(p))[i]; };
        d.copyRecords = [](void* dst, const void* src) { *static_cast<std::vector<R>*>(dst) = *static_cast<const std::vector<R>*>(src); };
        d.access = [member](::Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        fields_.push_back(std::move(d));
        return fields_.back();
    }

    // Declares a check across fields; references in the checked copy are empty.
    void check(std::function<void(const T&, std::vector<FieldProblem>&)> fn) {
        check_ = [fn](const ::Component& c, std::vector<FieldProblem>& p) { fn(static_cast<const T&>(c), p); };
    }

    // Declares a check of what the component's references name and where it sits.
    void sceneCheck(std::function<void(const SceneFacts&, std::vector<FieldProblem>&)> fn) { sceneCheck_ = std::move(fn); }

    // Declares an operation without an argument, or with an int, float, string or object one.
    template <class Owner>
    void operation(std::string name, void (Owner::*fn)()) {
        operations_.push_back({std::move(name), ArgKind::None, [fn](::Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }, {}});
    }
    // Numbers cross over: a whole-number slider's value reaches an int operation as that int.
    template <class Owner>
    void operation(std::string name, void (Owner::*fn)(int)) {
        operations_.push_back({std::move(name),
                               ArgKind::Int,
                               [fn](::Component& c, const OpArg& a) {
                                   (static_cast<T&>(c).*fn)(std::holds_alternative<int>(a)     ? std::get<int>(a)
                                                            : std::holds_alternative<float>(a) ? int(std::lround(std::get<float>(a)))
                                                                                               : 0);
                               },
                               {}});
    }
    template <class Owner>
    void operation(std::string name, void (Owner::*fn)(float)) {
        operations_.push_back({std::move(name),
                               ArgKind::Float,
                               [fn](::Component& c, const OpArg& a) {
                                   (static_cast<T&>(c).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a)
                                                            : std::holds_alternative<int>(a) ? float(std::get<int>(a))
                                                                                             : 0.0f);
                               },
                               {}});
    }
    template <class Owner>
    OperationDesc& operation(std::string name, void (Owner::*fn)(const std::string&)) {
        operations_.push_back({std::move(name),
                               ArgKind::String,
                               [fn](::Component& c, const OpArg& a) {
                                   static const std::string none;
                                   (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : none);
                               },
                               {}});
        return operations_.back();
    }
    template <class Owner>
    void operation(std::string name, void (Owner::*fn)(ObjectRef)) {
        operations_.push_back({std::move(name),
                               ArgKind::Object,
                               [fn](::Component& c, const OpArg& a) {
                                   (static_cast<T&>(c).*fn)(std::holds_alternative<ObjectRef>(a) ? std::get<ObjectRef>(a) : ObjectRef{});
                               },
                               {}});
    }
    // A numbered family: one function with an argument registered under several names.
    void operation(std::string name, std::function<void(T&)> fn) {
        operations_.push_back({std::move(name), ArgKind::None, [fn](::Component& c, const OpArg&) { fn(static_cast<T&>(c)); }, {}});
    }
    // A float operation a kind makes up when it registers (what a game's setting slider calls).
    void operation(std::string name, std::function<void(T&, float)> fn) {
        operations_.push_back({std::move(name),
                               ArgKind::Float,
                               [fn](::Component& c, const OpArg& a) {
                                   fn(static_cast<T&>(c), std::holds_alternative<float>(a) ? std::get<float>(a)
                                                          : std::holds_alternative<int>(a) ? float(std::get<int>(a))
                                                                                           : 0.0f);
                               },
                               {}});
    }
};

class ComponentRegistry {
public:
    // The process-wide registry that the scene loader reads.
    static ComponentRegistry& global();

    // Registers kind T under `kind`, filling its description from T::describe. Registering T
    // again under the same kind hands back the first registration.
    template <class T>
    ComponentType<T>& add(std::string kind) {
        if (const ComponentTypeBase* existing = find(kind); existing && existing->typeIndex() == typeid(T))
            return const_cast<ComponentType<T>&>(static_cast<const ComponentType<T>&>(*existing));
        auto t = std::make_unique<ComponentType<T>>(std::move(kind));
        T::describe(*t);
        ComponentType<T>& out = *t;
        insert(std::move(t));
        return out;
    }
    const ComponentTypeBase* find(std::string_view kind) const;
    const ComponentTypeBase* find(std::type_index type) const;
    const std::vector<std::unique_ptr<ComponentTypeBase>>& types() const { return types_; }

private:
    void insert(std::unique_ptr<ComponentTypeBase> t);
    std::vector<std::unique_ptr<ComponentTypeBase>> types_;
    // A second type under a taken kind: refused, but kept so that add's answer stays valid.
    std::vector<std::unique_ptr<ComponentTypeBase>> refused_;
};

// Copies every registered field of src into dst (the same kind), remapping references, then
// the component's extras. Used when objects are made from templates.
void copyFields(Component& src, Component& dst, const std::function<ObjectRef(const ObjectRef&)>& remapObject,
                const std::function<ComponentRef(const ComponentRef&)>& remapComponent);
