// Scene objects: transforms through the hierarchy, activity, children and components.
#include "platform/core/SceneObject.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>

SceneObject::~SceneObject() = default;

ObjectRef SceneObject::ref() const { return engine_->refOf(*this); }

// Walks up and puts each parent's name in front, so "Hand" under "Arm" under "Body" gives
// "Body/Arm/Hand".
std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parentObject(); o; o = o->parentObject()) p = o->name_ + "/" + p;
    return p;
}

// Changes only this object's own flag; activeInHierarchy_ is left to the engine's updateActivity.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->updateActivity(*this);
}

// Every transform change ends here. Only this object's version rises and only it can be listed, at
// most once per engine round; descendants just lose their kept transforms.
void SceneObject::touch() {
    ++transformVersion_;
    forgetWorld();
    if (movesWatched_ && movedRound_ != engine_->moveRound_) {
        movedRound_ = engine_->moveRound_;
        // Past this many the list stops, and its reader looks at everything watched.
        constexpr size_t MostListed = 1 << 16;
        if (engine_->movedWatched_.size() < MostListed)
            engine_->movedWatched_.push_back(ref());
        else
            engine_->movedWatchedComplete_ = false;
    }
}

// Goes on to the children without testing this object's own flags: a root never sets
// rotationCached_, yet its children may hold a rotation built on it.
void SceneObject::forgetWorld() {
    worldCached_ = rotationCached_ = false;
    for (const ObjectRef& c : children_)
        if (SceneObject* o = c.get()) o->forgetWorldBelow();
}

void SceneObject::forgetWorldBelow() {
    if (!worldCached_ && !rotationCached_) return;
    forgetWorld();
}

Mat4 SceneObject::localToWorld() const {
    // Kept from the last time while neither this object nor a parent has moved since.
    if (worldCached_) return world_;
    // Scale applies first, then rotation, then translation: with scale 2 and position x = 5, local
    // x = 1 lands at 7.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
    // The recursion also fills every parent's cache, which the early stop in forgetWorldBelow
    // relies on.
    if (const SceneObject* p = parentObject()) local = p->localToWorld() * local;
    world_ = local;
    worldCached_ = true;
    return local;
}

Vec3 SceneObject::position() const {
    if (const SceneObject* p = parentObject()) return p->transformPoint(localPosition_);
    return localPosition_;
}

void SceneObject::setPosition(const Vec3& world) {
    if (const SceneObject* p = parentObject())
        localPosition_ = p->inverseTransformPoint(world);
    else
        localPosition_ = world;
    touch();
}

Quat SceneObject::rotation() const {
    const SceneObject* p = parentObject();
    if (!p) return localRotation_;
    // Kept as the world matrix is.
    if (rotationCached_) return worldRotation_;
    // Normalising at each level keeps rounding errors from growing down a deep hierarchy.
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    rotationCached_ = true;
    return worldRotation_;
}

void SceneObject::setRotation(const Quat& world) {
    if (const SceneObject* p = parentObject())
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    else
        localRotation_ = glm::normalize(world);
    touch();
}

// Multiplies scales axis by axis and ignores rotations, so under a turned parent with uneven scale
// it only approximates the real stretch.
Vec3 SceneObject::lossyScale() const {
    if (const SceneObject* p = parentObject()) return p->lossyScale() * localScale_;
    return localScale_;
}

Vec3 SceneObject::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const { return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f)); }

// A handle that resolves to null makes this object a root.
void SceneObject::setParent(ObjectRef newParent, bool keepWorld) {
    SceneObject* np = newParent.get();
    if (np == parentObject()) return;
    if (np && (np == this || np->isDescendantOf(*this))) return;  // would make a cycle
    // Read before parent_ changes, since all three are worked out through the current parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (SceneObject* old = parentObject()) {
        const ObjectRef me = ref();
        std::erase(old->children_, me);
    }
    parent_ = newParent;
    if (np) np->children_.push_back(ref());
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = np ? np->lossyScale() : Vec3(1);
        // Undoes lossyScale: world 6 under a parent of 2 gives local 3. An axis where the parent
        // is 0 takes the world value instead of dividing.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Still needed after the setters above: localScale_ was written directly, and without
    // keepWorld nothing else has dropped the old world transform.
    touch();
    engine_->updateActivity(*this);
}

SceneObject* SceneObject::findChild(std::string_view n) const {
    for (const ObjectRef& c : children_)
        if (SceneObject* o = c.get())
            if (o->name_ == n) return o;
    return nullptr;
}

// Follows the first child matching each name and doesn't go back to try a later sibling of the
// same name.
SceneObject* SceneObject::findDescendant(std::string_view p) const {
    const size_t slash = p.find('/');
    SceneObject* child = findChild(p.substr(0, slash));
    if (!child || slash == std::string_view::npos) return child;
    return child->findDescendant(p.substr(slash + 1));
}

// An object is not its own descendant, so setParent tests for itself separately.
bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parentObject(); o; o = o->parentObject())
        if (o == &other) return true;
    return false;
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    components_.push_back(std::move(c));
    // Raised before the engine is told, so a getComponent call made from there doesn't answer from
    // an outdated memo.
    ++componentEpoch_;
    engine_->registerComponent(ref, *this);
    engine_->componentAttached(ref);
}

Component* SceneObject::getComponentByKind(std::string_view kind) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->type_ && c->type_->kind() == kind) return c.get();
    return nullptr;
}

void SceneObject::keepAcrossLoads() {
    SceneObject* root = this;
    while (SceneObject* p = root->parentObject()) root = p;
    // Only the topmost parent is marked, so keptAcrossLoads() on a child doesn't change.
    root->persistent_ = true;
}

void SceneObject::setIdentity(std::string id, std::string tag, int layer) {
    id_ = std::move(id);
    tag_ = std::move(tag);
    setLayer(layer);
}

void SceneObject::setLayer(int l) {
    layer_ = l;
    // Rises on every call, even when the layer is the same.
    ++engine_->layerEpoch_;
}

void SceneObject::markTemplate() {
    template_ = true;
    engine_->updateActivity(*this);
}
