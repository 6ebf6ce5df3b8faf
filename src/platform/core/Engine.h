// The engine: owns every scene object and component, runs the frame loop in its fixed
// order, and offers the scene services (search, templates, destruction, scene loading).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Handles.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ProgressStore;
class ComponentRegistry;

// A part of the platform (physics, audio, drawing) that the frame loop drives.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // One fixed physics step, after the components' physics-step hooks.
    virtual void fixedStep(float /*dt*/) {}
    // After the late-frame hooks: drawing, audio mixing.
    virtual void draw() {}
    // An object became active or inactive in the hierarchy.
    virtual void activityChanged(SceneObject& /*object*/, bool /*active*/) {}
    // An object is about to be destroyed.
    virtual void destroying(SceneObject& /*object*/) {}
};

// Told before and after each piece of code the engine runs on behalf of a component (a hook,
// an operation, a listener, a timed sequence), nested as the calls nest; `component` is null
// for platform callbacks such as the advertising SDK's. The run's money ledger is one.
class CodeObserver {
public:
    virtual ~CodeObserver() = default;
    virtual void entering(const Component* component, const char* what) = 0;
    virtual void leaving(const Component* component, const char* what) = 0;
};

// Every engine gets one module from each registered factory when it is made (physics,
// audio and drawing register theirs with the platform's components).
using EngineModuleFactory = std::function<std::unique_ptr<EngineModule>(Engine&)>;
void registerEngineModule(EngineModuleFactory factory);

// A scene that the loader has read and validated, ready to build into the engine.
struct PreparedScene {
    int buildIndex = -1;
    std::function<void(Engine&)> build;
};
// What a scene load asks of the scene loader. Nothing (with the reasons logged) leaves the
// current scene as it was.
using SceneBuilder = std::function<std::optional<PreparedScene>(const std::string& name)>;

class Engine {
public:
    explicit Engine(ProgressStore& store, uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    ProgressStore& store() { return *store_; }
    ComponentRegistry& registry() const;
    // Modules are owned by the engine and go after every object.
    EngineModule& addModule(std::unique_ptr<EngineModule> m);
    template <class M>
    M* module() const {
        for (EngineModule* m : modules_)
            if (auto* t = dynamic_cast<M*>(m)) return t;
        return nullptr;
    }

    // One frame of dt seconds, in the fixed order: start hooks, physics steps, input, frame
    // hooks, timed sequences and delayed calls, late-frame hooks, drawing, deferred
    // destruction, scene loads, and the frame-end hook (the store's commit).
    void runFrame(float dt);
    // The frame's last step, after scene loads. The store's owner points it at the store's
    // commit; the engine knows the store only by name. Nothing runs while none is set.
    void setFrameEnd(std::function<void()> hook) { frameEnd_ = std::move(hook); }

    // Objects.
    SceneObject& createObject(std::string name, ObjectRef parent = {});
    // Copies the template (or any object) with its children and components; references
    // inside the copied tree point at the copies. Creation hooks run at once.
    SceneObject* instantiate(const SceneObject& original, std::optional<Vec3> position = {}, std::optional<Quat> rotation = {},
                             ObjectRef parent = {});
    // Destroyed at the end of this frame, or after `delay` seconds.
    void destroy(ObjectRef object, float delay = 0);
    void destroyComponent(Component& c);
    // A component was switched on or off: its creation, enable and disable hooks follow.
    void enabledChanged(Component& c);

    // Searches, in creation order. Only objects active in the hierarchy count (as a player
    // sees the scene); templates never do.
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    SceneObject* findObjectWithTag(std::string_view tag) const;
    // How many findObjectsWithTag would list, without the list.
    size_t countObjectsWithTag(std::string_view tag) const;
    SceneObject* findByPath(std::string_view path) const;
    SceneObject* findById(std::string_view id) const;
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : liveComponents(includeInactive))
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (Component* c : liveComponents(includeInactive))
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // The same walk without making a list: `f(T&)` for each, in creation order.
    template <class T, class F>
    void forEachComponent(F&& f) const {
        for (Component* c : components_)
            if (c && !c->destroyed_ && !c->object_->template_ && c->object_->activeInHierarchy_)
                if (auto* t = dynamic_cast<T*>(c)) f(*t);
    }
    // Every object, templates included, in creation order (for tools and the loader).
    std::vector<SceneObject*> allObjects() const;
    std::vector<SceneObject*> rootObjects() const;

    // Scenes.
    void setSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
    // Loads at the end of this frame: every object not kept across loads is destroyed, the
    // new scene is built, its creation hooks run, then onSceneLoaded on every component.
    void loadScene(const std::string& name);
    // Loads now (the first scene, tools, tests). Returns false when the scene cannot be built.
    bool loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const { return sceneBuildIndex_; }

    // Called by the scene loader around building a scene: hooks wait until finishScene.
    void beginBuilding() { building_ = true; }
    void finishBuilding();

    // Runs an operation of a component by name, catching and logging anything it throws.
    bool callOperation(Component& c, std::string_view operation, const OpArg& arg = {});
    // Runs code on behalf of a component (a hook, a click listener) and logs failures.
    void guarded(Component* c, const char* what, const std::function<void()>& fn) { run(c, what, fn); }
    // The same without wrapping the code in a std::function: the frame loop's way.
    template <class F>
    void run(Component* c, const char* what, F&& fn) {
        CodeObserver* const observer = codeObserver_;
        if (observer) observer->entering(c, what);
        try {
            fn();
        } catch (const std::exception& e) {
            reportFailure(c, what, e.what());
        }
        if (observer) observer->leaving(c, what);
    }
    // Counts and logs a failure of `what` run on behalf of `c` (null: the engine's own).
    void reportFailure(const Component* c, const char* what, const char* message);

    uint64_t errorCount() const { return errorCount_; }
    // Rises whenever any object's layer changes.
    uint64_t layerEpoch() const { return layerEpoch_; }
    // The watched objects (SceneObject::watchMoves) whose transform or parent changed since the
    // last call, each once, handed over into `into`; `complete` is false when more moved than
    // are listed, and then any watched object may have moved. For one reader: the physics.
    void takeMovedWatched(std::vector<ObjectRef>& into, bool& complete);
    // True while the physics-step hooks run.
    bool inPhysicsStepHooks() const { return inPhysicsStepHooks_; }
    // At most one; nothing stops watching.
    void setCodeObserver(CodeObserver* observer) { codeObserver_ = observer; }

    // Timed sequences and delayed calls.
    Scheduler& scheduler() { return scheduler_; }

    // For handles.
    ObjectRef refOf(const SceneObject& o) const { return ObjectRef(const_cast<Engine*>(this), o.slot_, o.gen_); }
    ComponentRef refOf(const Component& c) const { return ComponentRef(const_cast<Engine*>(this), c.slot_, c.gen_); }
    SceneObject* resolve(uint32_t slot, uint32_t gen) const;
    Component* resolveComponent(uint32_t slot, uint32_t gen) const;

private:
    friend class SceneObject;

    struct ObjectSlot {
        std::unique_ptr<SceneObject> object;
        uint32_t gen = 1;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t gen = 1;
    };
    // A component in a hook's list, by handle so that a destroyed one reads empty.
    struct HookEntry {
        uint32_t slot;
        uint32_t gen;
    };
    // The hooks called every frame or step; each keeps the components that use it.
    enum HookList { PhysicsStepList, FrameList, LateFrameList, HookListCount };
    struct PendingDestroy {
        ObjectRef object;
        double due;
    };

    SceneObject& newObject();
    void registerComponent(Component& c, SceneObject& o);
    void componentAttached(Component& c);
    void updateActivity(SceneObject& o);
    void setHierarchyActive(SceneObject& o, bool active);
    void componentLiveness(Component& c);
    void createIfNeeded(SceneObject& o);
    std::vector<Component*> liveComponents(bool includeInactive) const;
    void runStartHooks();
    template <class F>
    void runHookList(HookList list, const char* what, F&& call);
    void destroyNow(SceneObject& o);
    void forgetListed(const Component& c);  // its place in the list of components reads empty
    void reallyDestroyPending();
    void compact();
    bool hookable(const Component& c) const;
    void runSceneLoad(const std::string& name);

    ProgressStore* store_;
    std::function<void()> frameEnd_;
    Time time_;
    Random random_;
    Input input_;
    std::vector<EngineModule*> modules_;
    std::vector<std::unique_ptr<EngineModule>> ownedModules_;
    std::vector<ObjectSlot> objectSlots_;
    std::vector<uint32_t> freeObjectSlots_;
    std::vector<ComponentSlot> componentSlots_;
    std::vector<uint32_t> freeComponentSlots_;
    std::vector<SceneObject*> objects_;   // creation order, templates included
    std::vector<Component*> components_;  // creation order
    // Per hook, in creation order, the components whose kind overrides it.
    std::vector<HookEntry> hookLists_[HookListCount];
    // Components not yet started, in creation order.
    std::vector<HookEntry> unstarted_;
    std::vector<PendingDestroy> pendingDestroy_;
    // Reused by reallyDestroyPending so that a frame allocates nothing.
    std::vector<PendingDestroy> dueDestroy_;
    Scheduler scheduler_{*this};
    uint64_t nextOrder_ = 1;
    bool building_ = false;
    bool needsCompaction_ = false;
    std::optional<std::string> pendingScene_;
    std::string sceneName_;
    int sceneBuildIndex_ = -1;
    SceneBuilder sceneBuilder_;
    uint64_t errorCount_ = 0;
    uint64_t layerEpoch_ = 0;
    std::vector<ObjectRef> movedWatched_;
    bool movedWatchedComplete_ = true;
    uint64_t moveRound_ = 1;
    bool inPhysicsStepHooks_ = false;
    CodeObserver* codeObserver_ = nullptr;
};
