// The frame loop, object and component bookkeeping, searches, templates and scene loads.
#include "platform/core/Engine.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/services/Log.h"
#include "platform/store/ProgressStore.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Game time compares with this slack so that twelve frames of 1/60 s reach 0.2 s. Float frame
// times and intervals each round by up to one part in 2^24 and the rounding adds up with the
// time run (ten frames of 1/50 s fall 7.5e-9 s short of a 0.2 s interval), so the slack grows
// with game time too; at 2e-7 of it, it stays under a frame of 1/144 s for nine hours.
constexpr double TimeSlack = 1e-6;
constexpr double TimeSlackPerSecond = 2e-7;
bool reached(double now, double due) { return due <= now + TimeSlack + TimeSlackPerSecond * now; }
// A frame longer than this many fixed steps drops the rest, as a stalled device would.
constexpr int MaxPhysicsStepsPerFrame = 50;
}  // namespace

namespace {
std::vector<EngineModuleFactory>& moduleFactories() {
    static std::vector<EngineModuleFactory> f;
    return f;
}
}  // namespace

void registerEngineModule(EngineModuleFactory factory) { moduleFactories().push_back(std::move(factory)); }

Engine::Engine(ProgressStore& store, uint64_t seed) : store_(&store), random_(seed) {
    for (const EngineModuleFactory& f : moduleFactories())
        if (auto m = f(*this)) addModule(std::move(m));
}

EngineModule& Engine::addModule(std::unique_ptr<EngineModule> m) {
    modules_.push_back(m.get());
    ownedModules_.push_back(std::move(m));
    return *ownedModules_.back();
}

Engine::~Engine() {
    for (RunningSequence& sq : sequences_)
        if (sq.handle) sq.handle.destroy();
    sequences_.clear();
    delayedCalls_.clear();
    // Every object goes (with its destroy hooks and module notifications) before the modules.
    for (SceneObject* o : rootObjects()) destroyNow(*o);
    objects_.clear();
    components_.clear();
    objectSlots_.clear();
    modules_.clear();
    ownedModules_.clear();
}

ComponentRegistry& Engine::registry() const { return ComponentRegistry::global(); }


SceneObject* Engine::resolve(uint32_t slot, uint32_t gen) const {
    if (slot >= objectSlots_.size()) return nullptr;
    const ObjectSlot& s = objectSlots_[slot];
    return s.gen == gen ? s.object.get() : nullptr;
}

Component* Engine::resolveComponent(uint32_t slot, uint32_t gen) const {
    if (slot >= componentSlots_.size()) return nullptr;
    const ComponentSlot& s = componentSlots_[slot];
    return s.gen == gen ? s.component : nullptr;
}

// ---- objects -------------------------------------------------------------------------

SceneObject& Engine::newObject() {
    uint32_t slot;
    if (!freeObjectSlots_.empty()) {
        slot = freeObjectSlots_.back();
        freeObjectSlots_.pop_back();
    } else {
        slot = uint32_t(objectSlots_.size());
        objectSlots_.push_back({});
    }
    ObjectSlot& s = objectSlots_[slot];
    s.object.reset(new SceneObject(*this));
    s.object->slot_ = slot;
    s.object->gen_ = s.gen;
    s.object->order_ = nextOrder_++;
    objects_.push_back(s.object.get());
    return *s.object;
}

SceneObject& Engine::createObject(std::string name, ObjectRef parent) {
    SceneObject& o = newObject();
    o.name_ = std::move(name);
    if (SceneObject* p = parent.get()) {
        o.parent_ = parent;
        p->children_.push_back(o.ref());
    }
    updateActivity(o);
    return o;
}

void Engine::registerComponent(Component& c, SceneObject& o) {
    uint32_t slot;
    if (!freeComponentSlots_.empty()) {
        slot = freeComponentSlots_.back();
        freeComponentSlots_.pop_back();
    } else {
        slot = uint32_t(componentSlots_.size());
        componentSlots_.push_back({});
    }
    componentSlots_[slot].component = &c;
    c.slot_ = slot;
    c.gen_ = componentSlots_[slot].gen;
    c.engine_ = this;
    c.object_ = &o;
    if (!c.type_) c.type_ = registry().find(std::type_index(typeid(c)));
    components_.push_back(&c);
}

void Engine::componentAttached(Component& c) {
    if (building_ || c.object_->template_) return;
    if (c.object_->activeInHierarchy_) {
        if (!c.created_) {
            c.created_ = true;
            guarded(&c, "creation hook", [&] { c.onCreate(); });
        }
        componentLiveness(c);
    }
}

void Engine::updateActivity(SceneObject& o) {
    const SceneObject* p = o.parent_.get();
    const bool active = o.activeSelf_ && !o.template_ && !o.destroyRequested_ && (p ? p->activeInHierarchy_ : true);
    setHierarchyActive(o, active);
}

void Engine::setHierarchyActive(SceneObject& o, bool active) {
    if (o.activeInHierarchy_ != active) {
        o.activeInHierarchy_ = active;
        if (!building_) {
            if (active) {
                createIfNeeded(o);
            } else {
                endSequencesOf(o);
            }
            for (auto& c : o.components_) componentLiveness(*c);
            for (EngineModule* m : modules_) m->activityChanged(o, active);
        }
    }
    // Children follow; copy the list since hooks may reparent.
    const std::vector<ObjectRef> children = o.children_;
    for (const ObjectRef& c : children)
        if (SceneObject* child = c.get()) updateActivity(*child);
}

void Engine::createIfNeeded(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.created_ && !c.destroyed_) {
            c.created_ = true;
            guarded(&c, "creation hook", [&] { c.onCreate(); });
        }
    }
}

void Engine::componentLiveness(Component& c) {
    const bool live = c.created_ && c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy_;
    if (live == c.live_) return;
    c.live_ = live;
    if (live)
        guarded(&c, "enable hook", [&] { c.onEnable(); });
    else
        guarded(&c, "disable hook", [&] { c.onDisable(); });
}

void Engine::finishBuilding() {
    building_ = false;
    // All creation hooks first, in creation order, then the enable hooks.
    std::vector<SceneObject*> snapshot = objects_;
    for (SceneObject* o : snapshot)
        if (o && o->activeInHierarchy_) createIfNeeded(*o);
    for (SceneObject* o : snapshot) {
        if (!o || !o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) componentLiveness(*o->components_[i]);
        for (EngineModule* m : modules_) m->activityChanged(*o, true);
    }
}

SceneObject* Engine::instantiate(const SceneObject& original, std::optional<Vec3> position, std::optional<Quat> rotation,
                                 ObjectRef parent) {
    // Copy the tree: objects first, then components, then fields with references remapped.
    std::unordered_map<const SceneObject*, SceneObject*> objectMap;
    std::unordered_map<const Component*, Component*> componentMap;
    const bool wasBuilding = building_;
    building_ = true;

    std::function<SceneObject*(const SceneObject&, ObjectRef)> copyTree = [&](const SceneObject& src, ObjectRef into) {
        SceneObject& dst = newObject();
        dst.id_.clear();
        dst.name_ = src.name_;
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        dst.localPosition_ = src.localPosition_;
        dst.localRotation_ = src.localRotation_;
        dst.localScale_ = src.localScale_;
        if (SceneObject* p = into.get()) {
            dst.parent_ = into;
            p->children_.push_back(dst.ref());
        }
        objectMap[&src] = &dst;
        for (const auto& c : src.components_) {
            if (c->destroyed_) continue;
            const ComponentTypeBase* t = c->type_;
            if (!t) {
                logError(src.path() + ": a component made in code cannot be copied; it was left out");
                continue;
            }
            std::unique_ptr<Component> copy = t->create();
            Component& cc = *copy;
            cc.type_ = t;
            cc.enabled_ = c->enabled_;
            dst.components_.push_back(std::move(copy));
            registerComponent(cc, dst);
            componentMap[c.get()] = &cc;
        }
        for (const ObjectRef& ch : src.children_)
            if (const SceneObject* child = ch.get()) copyTree(*child, dst.ref());
        return &dst;
    };
    SceneObject* root = copyTree(original, parent);

    const auto remapObject = [&](const ObjectRef& r) -> ObjectRef {
        if (SceneObject* o = r.get()) {
            auto it = objectMap.find(o);
            if (it != objectMap.end()) return it->second->ref();
        }
        return r;
    };
    const auto remapComponent = [&](const ComponentRef& r) -> ComponentRef {
        if (Component* c = r.get()) {
            auto it = componentMap.find(c);
            if (it != componentMap.end()) return refOf(*it->second);
        }
        return r;
    };
    for (auto& [src, dst] : componentMap) copyFields(*const_cast<Component*>(src), *dst, remapObject, remapComponent);

    if (position) root->setPosition(*position);
    if (rotation) root->setRotation(*rotation);
    building_ = wasBuilding;

    // Activity and creation hooks, at once.
    std::function<void(SceneObject&)> activate = [&](SceneObject& o) {
        const SceneObject* p = o.parent_.get();
        o.activeInHierarchy_ = o.activeSelf_ && (p ? p->activeInHierarchy_ : true);
        for (const ObjectRef& ch : o.children_)
            if (SceneObject* c = ch.get()) activate(*c);
    };
    activate(*root);
    if (!building_) {
        std::vector<SceneObject*> made;
        for (auto& [src, dst] : objectMap) made.push_back(dst);
        std::sort(made.begin(), made.end(), [](auto* a, auto* b) { return a->order_ < b->order_; });
        for (SceneObject* o : made)
            if (o->activeInHierarchy_) createIfNeeded(*o);
        for (SceneObject* o : made) {
            if (!o->activeInHierarchy_) continue;
            for (auto& c : o->components_) componentLiveness(*c);
            for (EngineModule* m : modules_) m->activityChanged(*o, true);
        }
    }
    return root;
}

void Engine::destroy(ObjectRef object, float delay) {
    if (!object) return;
    pendingDestroy_.push_back({object, time_.time + std::max(0.0f, delay)});
}

void Engine::destroyComponent(Component& c) {
    if (c.destroyed_) return;
    componentLiveness(c);
    if (c.live_) {
        c.live_ = false;
        guarded(&c, "disable hook", [&] { c.onDisable(); });
    }
    c.destroyed_ = true;
    const bool wasLive = c.created_;
    if (wasLive) guarded(&c, "destroy hook", [&] { c.onDestroy(); });
    // Its sequences and delayed calls would otherwise outlive it.
    c.stopAllSequences();
    c.cancelAllInvokes();
    needsCompaction_ = true;
}

void Engine::destroyNow(SceneObject& o) {
    if (o.destroyRequested_ && !o.engine_) return;
    // Children first.
    const std::vector<ObjectRef> children = o.children_;
    for (const ObjectRef& c : children)
        if (SceneObject* child = c.get()) destroyNow(*child);

    if (o.activeInHierarchy_) {
        o.activeInHierarchy_ = false;
        endSequencesOf(o);
        for (auto& c : o.components_) componentLiveness(*c);
        for (EngineModule* m : modules_) m->activityChanged(o, false);
    }
    for (EngineModule* m : modules_) m->destroying(o);
    o.destroyRequested_ = true;
    for (auto& c : o.components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            if (c->created_) guarded(c.get(), "destroy hook", [&] { c->onDestroy(); });
        }
    }
    if (SceneObject* p = o.parent_.get()) {
        auto& sib = p->children_;
        const ObjectRef me = o.ref();
        sib.erase(std::remove(sib.begin(), sib.end(), me), sib.end());
    }
    // Retire the handles.
    for (auto& c : o.components_) {
        ComponentSlot& cs = componentSlots_[c->slot_];
        cs.component = nullptr;
        ++cs.gen;
        freeComponentSlots_.push_back(c->slot_);
    }
    // The retired handles read empty now: their delayed calls go with them, in one pass.
    std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.owner.get() == nullptr; });
    for (Component*& c : components_)
        if (c && c->object_ == &o) c = nullptr;
    for (SceneObject*& p : objects_)
        if (p == &o) p = nullptr;
    ObjectSlot& s = objectSlots_[o.slot_];
    ++s.gen;
    freeObjectSlots_.push_back(o.slot_);
    needsCompaction_ = true;
    std::unique_ptr<SceneObject> dead = std::move(s.object);
    // Component destructors may look at their object; it goes last.
    dead->components_.clear();
}

void Engine::reallyDestroyPending() {
    if (pendingDestroy_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (const PendingDestroy& p : pendingDestroy_) (reached(time_.time, p.due) ? due : later).push_back(p);
    pendingDestroy_.swap(later);
    for (const PendingDestroy& p : due)
        if (SceneObject* o = p.object.get()) destroyNow(*o);
}

void Engine::compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Components destroyed on their own (destroyComponent) leave their object's list here.
    for (SceneObject* o : objects_) {
        auto& cs = o->components_;
        for (auto it = cs.begin(); it != cs.end();) {
            if ((*it)->destroyed_) {
                ComponentSlot& slot = componentSlots_[(*it)->slot_];
                if (slot.component == it->get()) {
                    slot.component = nullptr;
                    ++slot.gen;
                    freeComponentSlots_.push_back((*it)->slot_);
                }
                Component* dead = it->get();
                for (Component*& c : components_)
                    if (c == dead) c = nullptr;
                it = cs.erase(it);
            } else {
                ++it;
            }
        }
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const RunningSequence& s) { return !s.handle; }),
                     sequences_.end());
}

// ---- searches ------------------------------------------------------------------------

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
    return out;
}

SceneObject* Engine::findObjectWithTag(std::string_view tag) const {
    for (SceneObject* o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) return o;
    return nullptr;
}

SceneObject* Engine::findById(std::string_view id) const {
    for (SceneObject* o : objects_)
        if (o && !o->template_ && o->id_ == id) return o;
    return nullptr;
}

SceneObject* Engine::findByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '#') return findById(path.substr(1));
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* o : objects_) {
        if (!o || o->template_ || o->parent_ || o->name_ != rootName) continue;
        if (slash == std::string_view::npos) return o;
        if (SceneObject* d = o->findDescendant(path.substr(slash + 1))) return d;
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::allObjects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects_)
        if (o) out.push_back(o);
    return out;
}

std::vector<SceneObject*> Engine::rootObjects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects_)
        if (o && !o->parent_) out.push_back(o);
    return out;
}

std::vector<Component*> Engine::liveComponents(bool includeInactive) const {
    std::vector<Component*> out;
    for (Component* c : components_) {
        if (!c || c->destroyed_ || c->object_->template_) continue;
        if (!includeInactive && !c->object_->activeInHierarchy_) continue;
        out.push_back(c);
    }
    return out;
}

// ---- the frame loop --------------------------------------------------------------------

bool Engine::hookable(const Component& c) const { return c.live_ && !c.destroyed_; }

void Engine::guarded(Component* c, const char* what, const std::function<void()>& fn) {
    CodeObserver* const observer = codeObserver_;
    if (observer) observer->entering(c, what);
    try {
        fn();
    } catch (const std::exception& e) {
        ++errorCount_;
        std::string where = c ? (c->object_ ? c->object_->path() : std::string("?")) + ": " + c->kindName() : std::string("engine");
        logError(where + ": " + what + " failed: " + e.what());
    }
    if (observer) observer->leaving(c, what);
}

template <class F>
void Engine::forEachHookable(const char* what, F&& f) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !hookable(*c)) continue;
        guarded(c, what, [&] { f(*c); });
    }
}

void Engine::runStartHooks() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || !hookable(*c)) continue;
        c->started_ = true;
        guarded(c, "start hook", [&] { c->onStart(); });
    }
}

void Engine::runFrame(float dt) {
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;

    runStartHooks();

    int steps = 0;
    while (reached(time_.time, time_.fixedTime + time_.fixedDeltaTime)) {
        if (steps == MaxPhysicsStepsPerFrame) {
            time_.fixedTime = time_.time;
            break;
        }
        time_.fixedTime += time_.fixedDeltaTime;
        ++time_.fixedStepCount;
        ++steps;
        forEachHookable("physics-step hook", [](Component& c) { c.onPhysicsStep(); });
        for (EngineModule* m : modules_) m->fixedStep(time_.fixedDeltaTime);
    }

    input_.beginFrame();
    forEachHookable("frame hook", [](Component& c) { c.onFrame(); });
    runSequences();
    runDelayedCalls();
    forEachHookable("late-frame hook", [](Component& c) { c.onLateFrame(); });
    for (EngineModule* m : modules_) m->draw();

    reallyDestroyPending();
    if (pendingScene_) {
        const std::string name = *pendingScene_;
        pendingScene_.reset();
        runSceneLoad(name);
    }
    compact();
    store_->commit();
}

// ---- timed sequences and delayed calls -----------------------------------------------

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeFrame = 0;
    p.resumeAt = p.engine->time().time + seconds;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeFrame = p.engine->time().frameCount + 1;
}

void Engine::startSequence(Component& c, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return;
    if (!c.object_->activeInHierarchy_ || c.destroyed_) {
        // A sequence cannot start on an inactive object.
        h.destroy();
        logWarning(c.object_->path() + ": " + c.kindName() + ": a timed sequence was not started because the object is inactive");
        return;
    }
    h.promise().engine = this;
    sequences_.push_back({refOf(c), h});
    resumeSequence(sequences_.size() - 1);
}

void Engine::resumeSequence(size_t index) {
    Sequence::Handle h = sequences_[index].handle;
    Component* owner = sequences_[index].owner.get();
    running_.push_back(h);
    guarded(owner, "timed sequence", [&] { h.resume(); });
    running_.pop_back();
    if (index >= sequences_.size() || sequences_[index].handle != h) {
        const auto it = std::find_if(sequences_.begin(), sequences_.end(), [&](const RunningSequence& s) { return s.handle == h; });
        if (it == sequences_.end()) {
            h.destroy();  // ended from inside; now that it is suspended its frame can go
            return;
        }
        index = size_t(it - sequences_.begin());
    }
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            ++errorCount_;
            logError((owner ? owner->object_->path() + ": " + owner->kindName() : std::string("?")) +
                     ": timed sequence failed: " + e.what());
        }
        h.promise().error = nullptr;
        h.destroy();
        sequences_[index].handle = {};
        needsCompaction_ = true;
    } else if (h.done()) {
        h.destroy();
        sequences_[index].handle = {};
        needsCompaction_ = true;
    }
}

void Engine::runSequences() {
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
        RunningSequence& s = sequences_[i];
        if (!s.handle) continue;
        const auto& p = s.handle.promise();
        const bool due = p.resumeFrame ? time_.frameCount >= p.resumeFrame : reached(time_.time, p.resumeAt);
        if (due) resumeSequence(i);
    }
    needsCompaction_ = true;
}

void Engine::endSequencesOf(const SceneObject& o) {
    for (RunningSequence& s : sequences_) {
        if (!s.handle) continue;
        Component* c = s.owner.get();
        if (!c || c->object_ == &o) endSequence(s);
    }
}

void Engine::endSequence(RunningSequence& s) {
    // A sequence that ends itself (deactivating its own object) is still running: destroying
    // its frame now would pull it from under its own feet, so resumeSequence does it.
    if (std::find(running_.begin(), running_.end(), s.handle) == running_.end()) s.handle.destroy();
    s.handle = {};
    needsCompaction_ = true;
}

void Engine::runDelayedCalls() {
    // Calls scheduled by the calls below wait for a later pass.
    const size_t n = delayedCalls_.size();
    std::vector<uint64_t> dueIds;
    for (size_t i = 0; i < n; ++i)
        if (reached(time_.time, delayedCalls_[i].due)) dueIds.push_back(delayedCalls_[i].id);
    for (uint64_t id : dueIds) {
        auto it = std::find_if(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& d) { return d.id == id; });
        if (it == delayedCalls_.end()) continue;  // cancelled meanwhile
        Component* c = it->owner.get();
        const std::string op = it->operation;
        if (!c) {
            delayedCalls_.erase(it);
            continue;
        }
        if (it->interval < 0) {
            delayedCalls_.erase(it);
        } else {
            it->due += std::max(it->interval, 1e-4f);
            if (it->due <= time_.time) it->due = time_.time + std::max(it->interval, 1e-4f);
        }
        callOperation(*c, op);
    }
}

bool Engine::callOperation(Component& c, std::string_view operation, const OpArg& arg) {
    const OperationDesc* op = c.type_ ? c.type_->findOperation(operation) : nullptr;
    if (!op) {
        ++errorCount_;
        logError(c.object_->path() + ": " + c.kindName() + " has no operation " + std::string(operation));
        return false;
    }
    guarded(&c, op->name.c_str(), [&] { op->call(c, arg); });
    return true;
}

// ---- scenes --------------------------------------------------------------------------

void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

bool Engine::loadSceneNow(const std::string& name) {
    runSceneLoad(name);
    compact();
    return sceneName_ == name;
}

void Engine::runSceneLoad(const std::string& name) {
    if (!sceneBuilder_) {
        logError("no scene loader is set; cannot load scene " + name);
        return;
    }
    const auto prepared = sceneBuilder_(name);
    if (!prepared) return;  // the loader has logged why; the current scene stays
    for (SceneObject* o : rootObjects())
        if (!o->persistent_) destroyNow(*o);
    compact();
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const PendingDestroy& p) { return !p.object; }),
                          pendingDestroy_.end());
    beginBuilding();
    prepared->build(*this);
    finishBuilding();
    sceneName_ = name;
    sceneBuildIndex_ = prepared->buildIndex;
    const size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !hookable(*c)) continue;
        guarded(c, "scene-loaded hook", [&] { c->onSceneLoaded(prepared->buildIndex); });
    }
}
