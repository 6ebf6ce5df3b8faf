// A node of a scene: id, name, tag, layer, active flag, transform, parent, children and
// components. Objects are owned by the Engine and reached through ObjectRef handles.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handles.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Engine& engine() const { return *engine_; }
    ObjectRef ref() const;

    // The id from the scene file (unique within a scene); empty for objects made in code.
    const std::string& id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);
    // Slash-separated names from the root, as scenario scripts and error messages write it.
    std::string path() const;

    // Activity. An object is active in the hierarchy when it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return template_; }
    bool isDestroyed() const { return destroyRequested_; }

    // Transform, local to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        touch();
    }
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::euler(e)); }

    // Transform in the world.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(math::euler(e)); }
    Vec3 lossyScale() const;
    Mat4 localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 forward() const { return rotation() * math::Forward; }
    Vec3 right() const { return rotation() * math::Right; }
    Vec3 up() const { return rotation() * math::Up; }
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& localEulerDegrees) { rotate(math::euler(localEulerDegrees)); }
    // The same by a turn worked out once, for several objects turning alike.
    void rotate(const Quat& localTurn) { setLocalRotation(localRotation_ * localTurn); }

    // Moves this object to b's world position / copies b's world rotation / both.
    void moveTo(const SceneObject& b) { setPosition(b.position()); }
    void copyRotation(const SceneObject& b) { setRotation(b.rotation()); }
    void placeAt(const SceneObject& b) {
        setPosition(b.position());
        setRotation(b.rotation());
    }

    // Changes of the transform bump this counter (physics and renderers use it to resync).
    uint64_t transformVersion() const { return transformVersion_; }
    // From now on a change of this object's transform or parent is listed for
    // Engine::takeMovedWatched.
    void watchMoves() { movesWatched_ = true; }

    // Hierarchy.
    ObjectRef parent() const { return parent_; }
    SceneObject* parentObject() const { return parent_.get(); }
    const std::vector<ObjectRef>& children() const { return children_; }
    // keepWorld keeps the world transform; otherwise the local transform is kept.
    void setParent(ObjectRef newParent, bool keepWorld = true);
    SceneObject* findChild(std::string_view name) const;
    // Follows a slash-separated path of child names.
    SceneObject* findDescendant(std::string_view path) const;
    bool isDescendantOf(const SceneObject& other) const;

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        if (components_.size() <= MemoFrom) return findComponent<T>();
        // On an object of many components the answer for each kind is remembered until the list
        // changes: thousands of components on one object would each scan all the others.
        static const char kindKey = 0;
        if (memoEpoch_ != componentEpoch_) {
            memo_.clear();
            memoEpoch_ = componentEpoch_;
        }
        for (auto& [key, found] : memo_)
            if (key == &kindKey) {
                if (!found.second || !found.second->destroyed_) return static_cast<T*>(found.first);
                T* t = findComponent<T>();
                found = {t, t};
                return t;
            }
        T* t = findComponent<T>();
        memo_.push_back({&kindKey, {t, t}});
        return t;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first; includeInactive as in searches.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const ObjectRef& c : children_)
            if (SceneObject* o = c.get())
                if (T* t = o->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps (cleared first), so that a step allocates nothing.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        collectInChildren<T>(out, includeInactive);
    }
    // This object first, then its parents.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parentObject())
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // Adds a component; its creation hook runs at once when the object is active.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component* getComponentByKind(std::string_view kind) const;

    // For the scene loader: identity from the file, components made by kind, templates.
    void setIdentity(std::string id, std::string tag, int layer);
    void attachLoaded(std::unique_ptr<Component> c) { attach(std::move(c)); }
    void markTemplate();

    // Keeps this object (with its children) across scene loads.
    void keepAcrossLoads();
    bool keptAcrossLoads() const { return persistent_; }

private:
    friend class Engine;
    explicit SceneObject(Engine& e) : engine_(&e) {}
    void attach(std::unique_ptr<Component> c);
    void touch();
    // Forgets the kept world transform of this object and of everything under it. Below a child
    // that keeps neither nothing keeps one (a kept one needs its parents' kept first), so the
    // walk stops there.
    void forgetWorld();
    void forgetWorldBelow();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const ObjectRef& c : children_)
            if (SceneObject* o = c.get()) o->collectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    uint64_t order_ = 0;    // creation order, for searches
    size_t listIndex_ = 0;  // its place in the engine's list of objects (compaction keeps it)
    std::string id_, name_, tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool persistent_ = false;
    bool destroyRequested_ = false;
    bool losingChildren_ = false;  // its children are being destroyed with it
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint64_t transformVersion_ = 0;
    // The world matrix and rotation as last worked out, kept until this object or a parent
    // moves: a move forgets them here and below (`forgetWorld`).
    mutable Mat4 world_{1.0f};
    mutable bool worldCached_ = false;
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool rotationCached_ = false;
    bool movesWatched_ = false;
    uint64_t movedRound_ = 0;  // the engine's round it was last listed in
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Rises whenever components_ gains or loses an entry.
    uint64_t componentEpoch_ = 0;
    // getComponent's answers on an object of more than MemoFrom components: per kind asked for,
    // the component found (as the kind and as a component), for componentEpoch_ memoEpoch_.
    static constexpr size_t MemoFrom = 16;
    mutable std::vector<std::pair<const void*, std::pair<void*, const Component*>>> memo_;
    mutable uint64_t memoEpoch_ = 0;
    template <class T>
    T* findComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
};
