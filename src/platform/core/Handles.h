// Generation-checked handles to scene objects and components: they read as empty once
// what they point at is destroyed, and never dangle.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

class Engine;
class SceneObject;
class Component;

// Thrown when code reaches through an empty handle with ->. The engine catches it around
// every hook and operation and logs which component tripped, so a stale reference is a
// logged error, never a crash.
class EmptyHandleError : public std::runtime_error {
public:
    explicit EmptyHandleError(const std::string& what) : std::runtime_error(what) {}
};

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object);  // NOLINT: a handle converts from its object

    SceneObject* get() const;
    SceneObject* operator->() const;
    SceneObject& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return engine_ == o.engine_ && slot_ == o.slot_ && gen_ == o.gen_; }
    bool empty() const { return get() == nullptr; }

private:
    friend class Engine;
    ObjectRef(Engine* e, uint32_t slot, uint32_t gen) : engine_(e), slot_(slot), gen_(gen) {}
    Engine* engine_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(Component* component);  // NOLINT: a handle converts from its component

    Component* get() const;
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ComponentRef& o) const { return engine_ == o.engine_ && slot_ == o.slot_ && gen_ == o.gen_; }

private:
    friend class Engine;
    ComponentRef(Engine* e, uint32_t slot, uint32_t gen) : engine_(e), slot_(slot), gen_(gen) {}
    Engine* engine_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// A typed component handle. Only ever made from a T, so the cast back is safe.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) : ref_(component) {}  // NOLINT

    T* get() const { return static_cast<T*>(ref_.get()); }
    T* operator->() const {
        T* p = get();
        if (!p) throw EmptyHandleError("reference to a missing or destroyed component");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return ref_ == o.ref_; }
    const ComponentRef& untyped() const { return ref_; }

    // For the scene loader, which checks the kind before it binds.
    static Ref fromUntyped(const ComponentRef& r) {
        Ref out;
        out.ref_ = r;
        return out;
    }

private:
    ComponentRef ref_;
};
