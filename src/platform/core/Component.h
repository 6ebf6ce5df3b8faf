// The base of every component: its hooks, which the engine calls only while the component
// is enabled and its object is active in the hierarchy, and the engine services it reaches.
#pragma once
#include "platform/core/Handles.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Collider;
class ComponentTypeBase;
class Engine;
class Random;
class ProgressStore;
class SceneObject;
struct Time;
class Input;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    ObjectRef objectRef() const;
    Engine& engine() const { return *engine_; }
    // False for a component not (yet) on an object.
    bool attached() const { return engine_ != nullptr; }
    // The registered kind ("SelectionCar"), or empty for an unregistered component.
    const ComponentTypeBase* type() const { return type_; }
    std::string kindName() const;

    // Switching a component off stops its hooks (and a button's clicks) while its object stays.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Engine services.
    const Time& time() const;
    float deltaTime() const;
    Random& random() const;
    ProgressStore& store() const;
    Input& input() const;

    // Timed sequences, owned by this component.
    void startSequence(Sequence sequence);
    void stopAllSequences();
    static WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
    static WaitNextFrame nextFrame() { return WaitNextFrame{}; }

    // Delayed calls of this component's own registered operations.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float firstDelay, float interval);
    void cancelInvoke(std::string_view operation);
    void cancelAllInvokes();
    bool isInvoking(std::string_view operation) const;

    // Destroyed (its hooks have ended), though its handle may not read empty until the frame ends.
    bool isDestroyed() const { return destroyed_; }

    // The hooks the engine calls every frame, step or physics event, as bits. A registered
    // kind that leaves one as it is never has it called: the engine keeps, per hook, the
    // components whose kind overrides it (see ComponentType).
    enum Hook : uint8_t {
        HookPhysicsStep = 1,
        HookFrame = 2,
        HookLateFrame = 4,
        HookZoneEnter = 8,
        HookZoneExit = 16,
        HookContact = 32,
    };
    // Whether this component's kind overrides the hook (unregistered kinds: always).
    bool usesHook(Hook hook) const;

    // Hooks. The engine calls them; components override the ones they use.
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onZoneEnter(Collider& /*other*/, const std::string& /*tag*/) {}
    virtual void onZoneExit(Collider& /*other*/, const std::string& /*tag*/) {}
    virtual void onContact(Collider& /*other*/, const std::string& /*tag*/) {}
    // The scene loaded by name has been built; called on every live component.
    virtual void onSceneLoaded(int /*buildIndex*/) {}
    // Becoming active and enabled, and ceasing to be (for platform components that keep
    // outside state such as physics bodies in step).
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Just before the component is destroyed.
    virtual void onDestroy() {}
    // Copying from a template: state beyond the registered fields (a button's bindings).
    virtual void copyExtrasFrom(const Component& /*source*/, const std::function<ObjectRef(const ObjectRef&)>& /*remap*/) {}

private:
    friend class Engine;
    friend class SceneObject;
    Engine* engine_ = nullptr;
    SceneObject* object_ = nullptr;
    const ComponentTypeBase* type_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    size_t listIndex_ = 0;  // its place in the engine's list of components (compaction keeps it)
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable has run without a matching onDisable
    bool destroyed_ = false;
};
