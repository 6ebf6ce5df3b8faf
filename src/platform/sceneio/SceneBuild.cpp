// Building a checked scene document into an engine: objects, parents, components, fields.
#include "platform/sceneio/SceneDocument.h"

// Turns a checked document into live objects in passes, each relying on the one before: physics
// layers and materials, then all objects, their parents, all components, field values, and
// template marks last. `made` and `comps` run parallel to `objects`, which is how an id in the
// text becomes a pointer. assign() writes each field and calls itself for records. The passes
// index and convert without checking, so the document must have passed validation first.
void SceneDocument::applyPhysics(Engine& engine) const {
    PhysicsWorld* world = PhysicsWorld::of(engine);
    if (!world) return;
    world->resetLayerCollisions();
    for (const auto& [a, b] : ignoredLayerPairs) world->ignoreLayerCollision(a, b);
}

void SceneDocument::build(Engine& engine) const {
    applyPhysics(engine);
    // Every build makes its own materials, shared by the objects of that build.
    built = makeMaterials();
    std::vector<SceneObject*> made(objects.size(), nullptr);
    std::unordered_map<const Json*, size_t> indexOf;
    // The key is the address of the JSON node, which lets the nesting pass find a child that has
    // no id. It holds only while `root` is neither changed nor copied during the build.
    for (size_t i = 0; i < objects.size(); ++i) indexOf[objects[i].json] = i;

    // Objects, depth-first so parents precede children.
    for (size_t i = 0; i < objects.size(); ++i) {
        const ObjectInfo& info = objects[i];
        const Json& o = *info.json;
        SceneObject& so = engine.createObject(o.value("name", std::string()));
        made[i] = &so;
        setObjectBasics(so, info, o);
    }
    // Parents: nesting first, then explicit "parent".
    for (size_t i = 0; i < objects.size(); ++i) {
        const Json& o = *objects[i].json;
        if (o.contains("children"))
            for (const Json& ch : o["children"]) made[indexOf.at(&ch)]->setParent(made[i]->ref(), false);
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        const Json& o = *objects[i].json;
        // This runs after nesting, so for an object that has both, the named parent is set later.
        // at() throws on an id the document does not hold.
        if (o.contains("parent")) made[i]->setParent(made[byId.at(o["parent"].get<std::string>())]->ref(), false);
    }
    // Components, then their fields (every object exists by now).
    std::vector<std::vector<Component*>> comps(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const Json& o = *objects[i].json;
        if (!o.contains("components")) continue;
        for (const Json& c : o["components"]) {
            const ComponentTypeBase* t = ComponentRegistry::global().find(c["kind"].get<std::string>());
            Component& comp = attach(*made[i], t->create(), t);
            if (c.contains("enabled")) comp.setEnabled(c["enabled"].get<bool>());
            // Pushed in the order of the JSON list, because the field pass pairs component k with
            // entry k. Skipping an entry here would give later components the wrong fields.
            comps[i].push_back(&comp);
        }
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        const Json& o = *objects[i].json;
        if (!o.contains("components")) continue;
        const Json& cs = o["components"];
        for (size_t k = 0; k < cs.size(); ++k) {
            Component& comp = *comps[i][k];
            // Only fields present in the text are written; the others keep the value the component
            // was created with. Waiting until every component exists lets the first object refer
            // to a component on the last one.
            for (const FieldDesc& f : comp.type()->fields())
                if (cs[k].contains(f.name)) assign(f, f.access(comp), cs[k][f.name], made, comps);
        }
    }
    // Templates last of all, so they never take part in the scene.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].isTemplate) markTemplate(*made[i]);
}

// Writes one JSON value through an untyped pointer. Only f.kind and f.isArray tell what `field`
// points to, so a description that disagrees with the member would corrupt memory.
void SceneDocument::assign(const FieldDesc& f, void* field, const Json& v, const std::vector<SceneObject*>& made,
                           const std::vector<std::vector<Component*>>& comps) const {
    const auto objectOf = [&](const Json& j) -> ObjectRef {
        // With no objects made yet, references come out empty instead of indexing into an empty
        // list.
        if (!j.is_string() || made.empty()) return {};
        auto it = byId.find(j.get<std::string>());
        return it == byId.end() ? ObjectRef{} : made[it->second]->ref();
    };
    const auto componentOf = [&](const Json& j) -> ComponentRef {
        // The value is either a plain id or an object with "object" and an optional "component"
        // kind.
        const Json& target = j.is_object() ? j["object"] : j;
        if (!target.is_string() || comps.empty()) return {};
        auto it = byId.find(target.get<std::string>());
        if (it == byId.end()) return {};
        const std::string want = j.is_object() && j.contains("component") ? j["component"].get<std::string>() : "";
        // The first component that fits wins, in file order. If a field accepts both a BoxCollider
        // and a SphereCollider listed in that order, it gets the box unless "component" names the
        // sphere.
        for (Component* c : comps[it->second]) {
            if (!want.empty() && c->type()->kind() != want) continue;
            if (f.isA(c)) return ComponentRef(c);
        }
        return {};
    };
    const auto number = [](const Json& j) { return j.get<float>(); };
    const auto vec3 = [&](const Json& j) { return Vec3{number(j[0]), number(j[1]), number(j[2])}; };
    // Alpha may be left out: [1, 0, 0] becomes 1, 0, 0, 1.
    const auto color = [&](const Json& j) { return Color{number(j[0]), number(j[1]), number(j[2]), j.size() > 3 ? number(j[3]) : 1.0f}; };
    const auto curve = [&](const Json& j) {
        std::vector<CurveKey> keys;
        for (const Json& k : j)
            keys.push_back({number(k[0]), number(k[1]), k.size() > 2 ? number(k[2]) : 0.0f, k.size() > 3 ? number(k[3]) : 0.0f});
        return Curve(std::move(keys));
    };
    const auto binding = [&](const Json& j) {
        Binding b;
        b.target = objectOf(j["target"]);
        const std::string call = j["call"].get<std::string>();
        // Split at the first dot: "Light.toggle" gives "Light" and "toggle". Without a dot, find()
        // returns npos and npos + 1 wraps to 0, so both parts hold the whole text.
        b.component = call.substr(0, call.find('.'));
        b.operation = call.substr(call.find('.') + 1);
        if (j.contains("arg")) {
            const Json& a = j["arg"];
            const ComponentTypeBase* t = ComponentRegistry::global().find(b.component);
            const OperationDesc* op = t ? t->findOperation(b.operation) : nullptr;
            // The operation's declared type decides how the argument is read, not the JSON: 3 is
            // stored as an int for Int and as 3.0f for Float. An unknown operation counts as None
            // and leaves the argument unset.
            switch (op ? op->arg : ArgKind::None) {
                case ArgKind::Int:
                    b.arg = a.get<int>();
                    break;
                case ArgKind::Float:
                    b.arg = a.get<float>();
                    break;
                case ArgKind::String:
                    b.arg = a.get<std::string>();
                    break;
                case ArgKind::Object:
                    b.arg = objectOf(a);
                    break;
                case ArgKind::None:
                    break;
            }
        }
        return b;
    };
    // `single` is a null pointer that only carries the element type and is not dereferenced. For
    // arrays the list is cleared first, so defaults set by the component are replaced and not
    // added to.
    auto fill = [&](auto convert, auto* single) {
        using T = std::remove_pointer_t<decltype(single)>;
        if (f.isArray) {
            auto& out = *static_cast<std::vector<T>*>(field);
            out.clear();
            for (const Json& x : v) out.push_back(convert(x));
        } else {
            *static_cast<T*>(field) = convert(v);
        }
    };
    switch (f.kind) {
        case FieldKind::Int:
            fill([](const Json& j) { return j.get<int>(); }, static_cast<int*>(nullptr));
            break;
        case FieldKind::Float:
            fill(number, static_cast<float*>(nullptr));
            break;
        case FieldKind::Bool:
            fill([](const Json& j) { return j.get<bool>(); }, static_cast<bool*>(nullptr));
            break;
        case FieldKind::String:
            fill([](const Json& j) { return j.get<std::string>(); }, static_cast<std::string*>(nullptr));
            break;
        case FieldKind::Vec3:
            fill(vec3, static_cast<Vec3*>(nullptr));
            break;
        case FieldKind::Color:
            fill(color, static_cast<Color*>(nullptr));
            break;
        // A curve is itself a JSON array of keys, so it bypasses fill(), which would take an array
        // field's entries one by one.
        case FieldKind::Curve: {
            *static_cast<Curve*>(field) = curve(v);
            break;
        }
        case FieldKind::Object:
            fill(objectOf, static_cast<ObjectRef*>(nullptr));
            break;
        case FieldKind::Material:
            fill(
                [&](const Json& j) -> MaterialRef {
                    // Looks in the materials build() made at its start; a name not found there
                    // gives a null material.
                    auto it = built.find(j.get<std::string>());
                    return it == built.end() ? nullptr : it->second;
                },
                static_cast<MaterialRef*>(nullptr));
            break;
        case FieldKind::Texture:
            // Every reference makes its own Texture object, even when two fields name the same
            // texture.
            fill([](const Json& j) -> TextureRef { return std::make_shared<const Texture>(j.get<std::string>()); },
                 static_cast<TextureRef*>(nullptr));
            break;
        case FieldKind::Binding: {
            auto& out = *static_cast<std::vector<Binding>*>(field);
            out.clear();
            for (const Json& x : v) out.push_back(binding(x));
            break;
        }
        case FieldKind::Record: {
            // The list gets its full size before any record is filled; each record's fields then
            // go back through assign() with the record's own accessor.
            f.resetRecords(field, v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                void* record = f.recordAt(field, i);
                for (const FieldDesc& r : f.recordFields)
                    if (v[i].contains(r.name)) assign(r, r.accessRecord(record), v[i][r.name], made, comps);
            }
            break;
        }
        case FieldKind::Component: {
            std::vector<ComponentRef> refs;
            if (f.isArray)
                for (const Json& x : v) refs.push_back(componentOf(x));
            else
                refs.push_back(componentOf(v));
            // The exact reference type is not known here, so the description does the storing. A
            // single field is passed as a list of one, which may hold an empty reference.
            f.setRefs(field, refs);
            break;
        }
    }
}

Component& SceneDocument::attach(SceneObject& o, std::unique_ptr<Component> c, const ComponentTypeBase*) {
    // Taken before the move, which leaves `c` empty. The component itself stays at the same
    // address, so the reference remains usable while the object keeps it.
    Component& ref = *c;
    o.attachLoaded(std::move(c));
    return ref;
}

void SceneDocument::markTemplate(SceneObject& o) { o.markTemplate(); }

void SceneDocument::setObjectBasics(SceneObject& so, const ObjectInfo& info, const Json& o) {
    so.setIdentity(info.id, o.value("tag", std::string("Untagged")), o.value("layer", 0));
    so.setActive(o.value("active", true));
    // A missing key gives the fallback, which is why scale needs 1: zero would flatten the object
    // to a point.
    const auto vec = [&](const char* key, Vec3 fallback) {
        if (!o.contains(key)) return fallback;
        const Json& j = o[key];
        return Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    };
    so.setLocalPosition(vec("position", Vec3(0)));
    so.setLocalEulerAngles(vec("rotation", Vec3(0)));
    so.setLocalScale(vec("scale", Vec3(1)));
}
