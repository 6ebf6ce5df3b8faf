// The frame loop, object and component bookkeeping, searches, templates and scene loads.
#include "platform/core/Engine.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <unordered_map>

namespace {
// A frame longer than this many fixed steps drops the rest, as a stalled device would.
constexpr int MaxPhysicsStepsPerFrame = 50;
}  // namespace

namespace {
// The list is a static inside the function, so it is built on the first call. Registrations made
// during static initialization elsewhere thus find it ready, whatever order the translation units
// start in.
std::vector<EngineModuleFactory>& moduleFactories() {
    static std::vector<EngineModuleFactory> f;
    return f;
}
}  // namespace

void registerEngineModule(EngineModuleFactory factory) { moduleFactories().push_back(std::move(factory)); }

// A factory may return null to sit this engine out. Factories registered after this constructor
// has run affect later engines, not this one.
Engine::Engine(ProgressStore& store, uint64_t seed) : store_(&store), random_(seed) {
    for (const EngineModuleFactory& f : moduleFactories())
        if (auto m = f(*this)) addModule(std::move(m));
}

// The raw pointer is taken before the unique_ptr is moved from. The returned reference stays good
// when either vector grows, because the module itself does not move.
EngineModule& Engine::addModule(std::unique_ptr<EngineModule> m) {
    modules_.push_back(m.get());
    ownedModules_.push_back(std::move(m));
    return *ownedModules_.back();
}

Engine::~Engine() {
    // Sequences and delayed calls go first, so none is left waiting on an object while the tree
    // comes down. The loop below can walk its roots although destroyNow edits objects_, because
    // rootObjects returns a separate list.
    scheduler_.clear();
    // Every object goes (with its destroy hooks and module notifications) before the modules.
    for (SceneObject* o : rootObjects()) destroyNow(*o);
    objects_.clear();
    components_.clear();
    objectSlots_.clear();
    modules_.clear();
    ownedModules_.clear();
}

ComponentRegistry& Engine::registry() const { return ComponentRegistry::global(); }

// A handle is a slot number plus the generation it was issued with. With slot 3 at generation 0,
// destroying its object raises the generation to 1, so an old handle (3, 0) gives null even after
// the slot holds a new object.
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
    // A freed slot is used again before the table grows. Its generation was raised when it was
    // retired, so the new object does not answer to handles of the old one.
    uint32_t slot;
    if (!freeObjectSlots_.empty()) {
        slot = freeObjectSlots_.back();
        freeObjectSlots_.pop_back();
    } else {
        slot = uint32_t(objectSlots_.size());
        objectSlots_.push_back({});
    }
    // The reference is taken after the push_back above, which may move the table. The object is
    // held by pointer, so its own address survives later growth.
    ObjectSlot& s = objectSlots_[slot];
    s.object.reset(new SceneObject(*this));
    s.object->slot_ = slot;
    s.object->gen_ = s.gen;
    s.object->order_ = nextOrder_++;
    // The position is remembered so that destroyNow can blank this entry without searching;
    // compact renumbers it when the list closes up.
    s.object->listIndex_ = objects_.size();
    objects_.push_back(s.object.get());
    return *s.object;
}

SceneObject& Engine::createObject(std::string name, ObjectRef parent) {
    SceneObject& o = newObject();
    o.name_ = std::move(name);
    // An empty or outdated parent handle gives a root object. The link must be in place before
    // updateActivity, which reads the parent's state.
    if (SceneObject* p = parent.get()) {
        o.parent_ = parent;
        p->children_.push_back(o.ref());
    }
    updateActivity(o);
    return o;
}

// Gives the component its handle and puts it in the lists the frame loop walks. Those lists hold
// slot and generation rather than pointers, so an entry whose component has gone resolves to null
// instead of dangling.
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
    // Lookup by dynamic type for components that arrive without a type. It can leave type_ null,
    // in which case instantiate leaves the component out and callOperation finds no operations on
    // it.
    if (!c.type_) c.type_ = registry().find(std::type_index(typeid(c)));
    c.listIndex_ = components_.size();
    components_.push_back(&c);
    const HookEntry entry{slot, c.gen_};
    // The component waits here until runStartHooks finds it live. It can be in a hook list
    // already, but runHookList passes over it until started_ is set.
    unstarted_.push_back(entry);
    if (c.usesHook(Component::HookPhysicsStep)) hookLists_[PhysicsStepList].push_back(entry);
    if (c.usesHook(Component::HookFrame)) hookLists_[FrameList].push_back(entry);
    if (c.usesHook(Component::HookLateFrame)) hookLists_[LateFrameList].push_back(entry);
}

void Engine::enabledChanged(Component& c) {
    if (c.enabled_ && c.object_->activeInHierarchy_ && !c.created_ && !c.object_->template_) createIfNeeded(*c.object_);
    componentLiveness(c);
}

void Engine::componentAttached(Component& c) {
    // While building, hooks wait for finishBuilding or the end of instantiate, when the whole tree
    // and its fields are there. On an inactive object they wait until setHierarchyActive turns it
    // on.
    if (building_ || c.object_->template_) return;
    if (c.object_->activeInHierarchy_) {
        if (!c.created_) {
            // Set before the hook runs, so that anything the hook does that leads back to
            // createIfNeeded does not create this component twice.
            c.created_ = true;
            run(&c, "creation hook", [&] { c.onCreate(); });
        }
        componentLiveness(c);
    }
}

void Engine::updateActivity(SceneObject& o) {
    const SceneObject* p = o.parent_.get();
    // An object is active when it and all its ancestors are. If a root is on, its child off and
    // the grandchild on, the grandchild is inactive too, since it reads the child's result and not
    // just its own flag.
    const bool active = o.activeSelf_ && !o.template_ && !o.destroyRequested_ && (p ? p->activeInHierarchy_ : true);
    setHierarchyActive(o, active);
}

void Engine::setHierarchyActive(SceneObject& o, bool active) {
    if (o.activeInHierarchy_ != active) {
        // The flag changes before any hook, so hooks read the new state. Switching on runs
        // creation hooks, then enable hooks, then tells the modules; switching off ends the
        // object's sequences before its disable hooks. While building, only the flag changes.
        o.activeInHierarchy_ = active;
        if (!building_) {
            if (active) {
                createIfNeeded(o);
            } else {
                scheduler_.endAllOf(o);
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
    // The size is read again on each turn, so a component added by a creation hook is covered as
    // well. enabled_ is not tested: a disabled component on an active object is created but gets
    // no enable hook.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.created_ && !c.destroyed_) {
            c.created_ = true;
            run(&c, "creation hook", [&] { c.onCreate(); });
        }
    }
}

// The one test of whether a component is live. Hooks run on a change of the result alone, so
// calling this again without a change does nothing. live_ is stored before the hook, so a nested
// call compares with the new state.
void Engine::componentLiveness(Component& c) {
    const bool live = c.created_ && c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy_;
    if (live == c.live_) return;
    c.live_ = live;
    if (live)
        run(&c, "enable hook", [&] { c.onEnable(); });
    else
        run(&c, "disable hook", [&] { c.onDisable(); });
}

void Engine::finishBuilding() {
    // Cleared before the hooks run, so that objects they create get their own hooks at once. Such
    // objects are not in the snapshot below and would otherwise be missed.
    building_ = false;
    // All creation hooks first, in creation order, then the enable hooks.
    std::vector<SceneObject*> snapshot = objects_;
    for (SceneObject* o : snapshot)
        if (o && o->activeInHierarchy_) createIfNeeded(*o);
    // The second pass starts when the first is complete, so an enable hook can rely on the
    // components of the other active objects having been created.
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
    // References can point forward to a part of the tree not copied yet, so fields are copied
    // after both maps are full.
    std::unordered_map<const Component*, Component*> componentMap;
    const bool wasBuilding = building_;
    // Holds hooks back until the copy has its fields and position. The old value is restored
    // afterwards: inside a scene build the hooks are then left to finishBuilding.
    building_ = true;

    std::function<SceneObject*(const SceneObject&, ObjectRef)> copyTree = [&](const SceneObject& src, ObjectRef into) {
        SceneObject& dst = newObject();
        // The id is not carried over, so looking up the original's id does not land on a copy.
        dst.id_.clear();
        dst.name_ = src.name_;
        dst.tag_ = src.tag_;
        dst.setLayer(src.layer_);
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
            // Set before registerComponent, which then has no need to look the type up. enabled_
            // is written directly, so no liveness change is triggered at this point.
            cc.type_ = t;
            cc.enabled_ = c->enabled_;
            dst.components_.push_back(std::move(copy));
            ++dst.componentEpoch_;
            registerComponent(cc, dst);
            componentMap[c.get()] = &cc;
        }
        for (const ObjectRef& ch : src.children_)
            if (const SceneObject* child = ch.get()) copyTree(*child, dst.ref());
        return &dst;
    };
    SceneObject* root = copyTree(original, parent);

    // A reference into the copied tree moves to the matching copy; others, empty ones included,
    // stay as they are. If a turret refers to its own barrel and to the player, its copy refers to
    // the copied barrel and the same player.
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

    // Applied after the root is linked to its parent and before any hook, so creation hooks
    // already see the final place. Without these arguments the copied local values stand.
    if (position) root->setPosition(*position);
    if (rotation) root->setRotation(*rotation);
    building_ = wasBuilding;

    // Activity and creation hooks, at once.
    std::function<void(SceneObject&)> activate = [&](SceneObject& o) {
        const SceneObject* p = o.parent_.get();
        // Written directly, because updateActivity would also consider running hooks. Parents are
        // handled before their children, as each child reads its parent's result.
        o.activeInHierarchy_ = o.activeSelf_ && (p ? p->activeInHierarchy_ : true);
        for (const ObjectRef& ch : o.children_)
            if (SceneObject* c = ch.get()) activate(*c);
    };
    activate(*root);
    if (!building_) {
        std::vector<SceneObject*> made;
        for (auto& [src, dst] : objectMap) made.push_back(dst);
        // An unordered_map has no useful order. Sorting by order_ restores creation order, so
        // parents get their hooks before their children, the same way on every run.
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
    // Nothing is destroyed yet: the object stays usable until the end of the frame in which its
    // due time is reached. At time 10 a delay of 0.5 is due at 10.5; a negative delay counts as 0
    // and falls due in the current frame. Asking twice is harmless, as the second handle reads
    // empty by its turn.
    pendingDestroy_.push_back({object, time_.time + std::max(0.0f, delay)});
}

void Engine::destroyComponent(Component& c) {
    if (c.destroyed_) return;
    componentLiveness(c);
    if (c.live_) {
        c.live_ = false;
        run(&c, "disable hook", [&] { c.onDisable(); });
    }
    // Set before the destroy hook, so that a nested call returns at once. The component stays in
    // its object's list, and its handle still resolves, until compact; until then destroyed_ keeps
    // hooks away from it.
    c.destroyed_ = true;
    const bool wasLive = c.created_;
    // The destroy hook pairs with the creation hook: a component that was not created does not get
    // one.
    if (wasLive) run(&c, "destroy hook", [&] { c.onDestroy(); });
    // Its sequences and delayed calls would otherwise outlive it.
    c.stopAllSequences();
    c.cancelAllInvokes();
    needsCompaction_ = true;
}

void Engine::forgetListed(const Component& c) {
    // Blanks the entry instead of erasing it, so loops running over the list keep their place and
    // the other stored positions stay right. The comparison makes sure that the entry really is
    // this component.
    if (c.listIndex_ < components_.size() && components_[c.listIndex_] == &c) components_[c.listIndex_] = nullptr;
}

void Engine::destroyNow(SceneObject& o) {
    if (o.destroyRequested_ && !o.engine_) return;
    // Children first. Each leaves its handle in this list, read empty from then on, and the
    // emptied handles go in one pass after the last: taking each out as it went cost a shift of
    // the whole list per child.
    const std::vector<ObjectRef> children = o.children_;
    o.losingChildren_ = true;
    for (const ObjectRef& c : children)
        if (SceneObject* child = c.get()) destroyNow(*child);
    o.losingChildren_ = false;
    if (!children.empty()) std::erase_if(o.children_, [](const ObjectRef& c) { return c.get() == nullptr; });

    // The children are gone by now, so the disable and destroy hooks of a parent run after those
    // of its whole subtree. Modules hear of the deactivation first and of the destruction after
    // it.
    if (o.activeInHierarchy_) {
        o.activeInHierarchy_ = false;
        scheduler_.endAllOf(o);
        for (auto& c : o.components_) componentLiveness(*c);
        for (EngineModule* m : modules_) m->activityChanged(o, false);
    }
    for (EngineModule* m : modules_) m->destroying(o);
    o.destroyRequested_ = true;
    for (auto& c : o.components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            if (c->created_) run(c.get(), "destroy hook", [&] { c->onDestroy(); });
        }
    }
    if (SceneObject* p = o.parent_.get(); p && !p->losingChildren_) {
        auto& sib = p->children_;
        const ObjectRef me = o.ref();
        sib.erase(std::remove(sib.begin(), sib.end(), me), sib.end());
    }
    // Retire the handles.
    for (auto& c : o.components_) {
        // This includes components that destroyComponent has ended but compact has not yet
        // removed. They leave with the object here, so compact does not meet them and their slots
        // are returned once.
        ComponentSlot& cs = componentSlots_[c->slot_];
        cs.component = nullptr;
        ++cs.gen;
        freeComponentSlots_.push_back(c->slot_);
    }
    // The retired handles read empty now: their delayed calls go with them, in one pass.
    scheduler_.dropOrphans();
    for (const auto& c : o.components_) forgetListed(*c);
    if (o.listIndex_ < objects_.size() && objects_[o.listIndex_] == &o) objects_[o.listIndex_] = nullptr;
    ObjectSlot& s = objectSlots_[o.slot_];
    // From here handles to the object resolve to null, and its slot can be used again. The object
    // itself lives on in the local pointer below until the function ends.
    ++s.gen;
    freeObjectSlots_.push_back(o.slot_);
    needsCompaction_ = true;
    std::unique_ptr<SceneObject> dead = std::move(s.object);
    // Component destructors may look at their object; it goes last.
    ++dead->componentEpoch_;
    dead->components_.clear();
}

void Engine::reallyDestroyPending() {
    if (pendingDestroy_.empty()) return;
    // Those due now leave the list before any goes: a destroy hook may ask for more.
    dueDestroy_.clear();
    // Splits the list in one pass. A destroy requested by a hook during the loop below lands in
    // pendingDestroy_ and waits for the next frame, even with no delay.
    std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
        if (!timeReached(time_.time, p.due)) return false;
        dueDestroy_.push_back(p);
        return true;
    });
    // Handles are resolved just before use, since an earlier entry may already have taken this
    // object with it, as its parent or as a duplicate request.
    for (size_t i = 0; i < dueDestroy_.size(); ++i)
        if (SceneObject* o = dueDestroy_[i].object.get()) destroyNow(*o);
    dueDestroy_.clear();
}

void Engine::compact() {
    // Closes the gaps left by destruction. It shifts entries and renumbers positions, so runFrame
    // calls it after its hook loops are done.
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    // The blanks must go first: the loop below follows the pointers without testing for null.
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Components destroyed on their own (destroyComponent) leave their object's list here.
    // The list is closed up first and the leaving ones are let go after, so that many leaving
    // one object cost their number, and their destructors see a whole list.
    std::vector<std::unique_ptr<Component>> leaving;
    for (SceneObject* o : objects_) {
        auto& cs = o->components_;
        // kept is the next place to fill. For A, x, B, y with x and y destroyed, A stays, B moves
        // to place 1, and the list is cut to 2.
        size_t kept = 0;
        for (size_t i = 0; i < cs.size(); ++i) {
            if (cs[i]->destroyed_) {
                ComponentSlot& slot = componentSlots_[cs[i]->slot_];
                if (slot.component == cs[i].get()) {
                    slot.component = nullptr;
                    ++slot.gen;
                    freeComponentSlots_.push_back(cs[i]->slot_);
                }
                forgetListed(*cs[i]);
                leaving.push_back(std::move(cs[i]));
            } else {
                if (kept != i) cs[kept] = std::move(cs[i]);
                ++kept;
            }
        }
        if (kept == cs.size()) continue;
        cs.resize(kept);
        ++o->componentEpoch_;
        leaving.clear();
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    // Without fresh positions, forgetListed and destroyNow would look in the wrong place, leave
    // the real entry unblanked, and the list would keep a pointer to freed memory.
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->listIndex_ = i;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = i;
    // This has to follow the slot release above, since a raised generation is what makes an entry
    // resolve to null.
    const auto gone = [this](const HookEntry& e) { return resolveComponent(e.slot, e.gen) == nullptr; };
    for (std::vector<HookEntry>& list : hookLists_) std::erase_if(list, gone);
    std::erase_if(unstarted_, gone);
    scheduler_.compact();
}

// ---- searches ------------------------------------------------------------------------

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
    // The list can hold blanks between a destruction and the next compact, hence the null test
    // here and in the other searches. Results come in creation order, because objects are appended
    // and compaction keeps their order.
    std::vector<SceneObject*> out;
    for (SceneObject* o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
    return out;
}

size_t Engine::countObjectsWithTag(std::string_view tag) const {
    size_t n = 0;
    for (const SceneObject* o : objects_)
        if (o && o->activeInHierarchy_ && o->tag_ == tag) ++n;
    return n;
}

SceneObject* Engine::findObjectWithTag(std::string_view tag) const {
    // The earliest created match wins. Inactive objects are passed over, unlike in findById and
    // findByPath.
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
    // "#door" looks up the id "door". "Room/Table/Lamp" takes the root "Room" and asks it for
    // "Table/Lamp"; if that root lacks it, another root of the same name is tried. Without a slash
    // the root itself is the answer.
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
    // Inactive objects and templates are included. The result is a copy, which later changes to
    // objects_ do not touch.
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
        // Neither enabled_ nor live_ is tested, so disabled components are in the result.
        // Templates stay out even when inactive objects are asked for.
        if (!c || c->destroyed_ || c->object_->template_) continue;
        if (!includeInactive && !c->object_->activeInHierarchy_) continue;
        out.push_back(c);
    }
    return out;
}

// ---- the frame loop --------------------------------------------------------------------

bool Engine::hookable(const Component& c) const { return c.live_ && !c.destroyed_; }

void Engine::reportFailure(const Component* c, const char* what, const char* message) {
    ++errorCount_;
    std::string where = c ? (c->object_ ? c->object_->path() : std::string("?")) + ": " + c->kindName() : std::string("engine");
    logError(where + ": " + what + " failed: " + message);
}

template <class F>
void Engine::runHookList(HookList list, const char* what, F&& call) {
    // Components made by a hook wait for the next frame (they have not started).
    std::vector<HookEntry>& entries = hookLists_[list];
    // The count is fixed before the first call, so entries added by hooks are not visited. The
    // second test in the loop covers a list that shrinks, as when a hook calls loadSceneNow and
    // that compacts it.
    const size_t n = entries.size();
    for (size_t i = 0; i < n && i < entries.size(); ++i) {
        // A copy, because a hook that makes components can grow the vector and move its entries.
        // The handle is resolved on its turn, as an earlier hook may have destroyed or disabled
        // the component.
        const HookEntry e = entries[i];
        Component* c = resolveComponent(e.slot, e.gen);
        if (!c || !c->started_ || !hookable(*c)) continue;
        run(c, what, [&] { call(*c); });
    }
}

void Engine::runStartHooks() {
    // In creation order; a component made by a start hook starts in the same pass.
    bool startedAny = false;
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        const HookEntry e = unstarted_[i];
        Component* c = resolveComponent(e.slot, e.gen);
        // A component that is disabled or on an inactive object keeps its entry and is tried again
        // each frame until it is live.
        if (!c || c->started_ || !hookable(*c)) continue;
        c->started_ = true;
        startedAny = true;
        run(c, "start hook", [&] { c->onStart(); });
    }
    if (startedAny)
        std::erase_if(unstarted_, [this](const HookEntry& e) {
            const Component* c = resolveComponent(e.slot, e.gen);
            return !c || c->started_;
        });
}

void Engine::takeMovedWatched(std::vector<ObjectRef>& into, bool& complete) {
    into.clear();
    // Swapping hands the list over without copying and leaves the caller's emptied buffer for the
    // next round, so both keep their capacity.
    std::swap(into, movedWatched_);
    complete = movedWatchedComplete_;
    movedWatchedComplete_ = true;
    ++moveRound_;
}

void Engine::runFrame(float dt) {
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;

    runStartHooks();

    int steps = 0;
    // Fixed time catches up in whole steps. From zero, a frame of 0.05 with a step of 0.02 runs
    // two steps and leaves 0.01, which counts towards the next frame.
    while (timeReached(time_.time, time_.fixedTime + time_.fixedDeltaTime)) {
        if (steps == MaxPhysicsStepsPerFrame) {
            // Jumping to the present discards the backlog. With a step of 0.02, a frame of 3
            // seconds runs 50 steps, 1 second in all, and the other 2 are not made up later.
            time_.fixedTime = time_.time;
            break;
        }
        time_.fixedTime += time_.fixedDeltaTime;
        ++time_.fixedStepCount;
        ++steps;
        inPhysicsStepHooks_ = true;
        runHookList(PhysicsStepList, "physics-step hook", [](Component& c) { c.onPhysicsStep(); });
        inPhysicsStepHooks_ = false;
        // Modules step after the hooks of the same step, so changes made by those hooks are in
        // place when they run.
        for (EngineModule* m : modules_) m->fixedStep(time_.fixedDeltaTime);
    }

    input_.beginFrame();
    runHookList(FrameList, "frame hook", [](Component& c) { c.onFrame(); });
    scheduler_.resumeDue();
    scheduler_.callDue();
    runHookList(LateFrameList, "late-frame hook", [](Component& c) { c.onLateFrame(); });
    for (EngineModule* m : modules_) m->draw();

    // Destruction comes after drawing, so an object whose time ran out this frame is still there
    // for the late-frame hooks and the modules' draw.
    reallyDestroyPending();
    if (pendingScene_) {
        // The name is copied and the request cleared before loading, so a loadScene call from a
        // hook of the new scene stays queued for the next frame.
        const std::string name = *pendingScene_;
        pendingScene_.reset();
        runSceneLoad(name);
    }
    compact();
    if (frameEnd_) frameEnd_();
}

bool Engine::callOperation(Component& c, std::string_view operation, const OpArg& arg) {
    const OperationDesc* op = c.type_ ? c.type_->findOperation(operation) : nullptr;
    if (!op) {
        ++errorCount_;
        logError(c.object_->path() + ": " + c.kindName() + " has no operation " + std::string(operation));
        return false;
    }
    run(&c, op->name.c_str(), [&] { op->call(c, arg); });
    // True means the operation was found and called, not that it did its work successfully.
    return true;
}

// ---- scenes --------------------------------------------------------------------------

void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

bool Engine::loadSceneNow(const std::string& name) {
    // Runs the whole load inside this call, hooks included, instead of waiting for the end of the
    // frame as loadScene does.
    runSceneLoad(name);
    compact();
    return sceneName_ == name;
}

void Engine::runSceneLoad(const std::string& name) {
    if (!sceneBuilder_) {
        logError("no scene loader is set; cannot load scene " + name);
        return;
    }
    // Preparation comes before anything is torn down, which is what lets a failed load keep the
    // current scene.
    const auto prepared = sceneBuilder_(name);
    if (!prepared) return;  // the loader has logged why; the current scene stays
    for (SceneObject* o : rootObjects())
        if (!o->persistent_) destroyNow(*o);
    compact();
    // Requests for persistent objects still resolve and stay queued; those whose object has just
    // gone are dropped.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(), [](const PendingDestroy& p) { return !p.object; }),
                          pendingDestroy_.end());
    beginBuilding();
    prepared->build(*this);
    finishBuilding();
    // Set after finishBuilding, so creation and enable hooks still read the previous scene's name,
    // while the scene-loaded hooks below read the new one.
    sceneName_ = name;
    sceneBuildIndex_ = prepared->buildIndex;
    // Components made by a scene-loaded hook lie beyond this count and are not called. Live
    // components of persistent objects are in the list and are told of the new scene too.
    const size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !hookable(*c)) continue;
        run(c, "scene-loaded hook", [&] { c->onSceneLoaded(prepared->buildIndex); });
    }
}
