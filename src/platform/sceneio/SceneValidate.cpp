// Checking a scene document: its objects and ids, parents, components and fields, what
// references name, bindings, and the physics settings.
#include "platform/sceneio/SceneDocument.h"

// Flattens the nested scene JSON into the objects list and then checks it by index, adding
// problems to errors and carrying on so that one pass reports many. collect has to finish first,
// because it fills byId, through which parents, references and bindings are resolved even when
// they name an object further down the file. validateObject leads to validateComponent, then
// validateField and validateValue, which recurse through validateRecord. A kind's own check runs
// after its fields pass, and its scene check after that, using facts built on first need.
void SceneDocument::collect(const Json& list, const std::string& parentPath, bool isTemplate, const char* listName,
                            std::optional<size_t> parentIndex) {
    if (!list.is_array()) {
        error(parentPath, listName, "must be an array of objects");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& o = list[i];
        // An object without a usable name is called by its position: "[2]" at the top level,
        // "Root/[2]" under Root.
        const std::string fallback = parentPath + (parentPath.empty() ? "" : "/") + "[" + std::to_string(i) + "]";
        if (!o.is_object()) {
            error(fallback, "", "an object must be a JSON object, not " + typeName(o));
            // A skipped entry gets no index, so positions in objects do not match positions in the
            // list.
            continue;
        }
        std::string nm = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "";
        const std::string path = nm.empty() ? fallback : parentPath + (parentPath.empty() ? "" : "/") + nm;
        ObjectInfo info;
        // This points into the document, so the JSON must not be moved or changed while objects is
        // in use.
        info.json = &o;
        info.path = path;
        info.isTemplate = isTemplate;
        info.nestedIn = parentIndex;
        if (!o.contains("id") || !o["id"].is_string() || o["id"].get<std::string>().empty()) {
            error(path, "id", "every object needs a non-empty string id");
        } else {
            info.id = o["id"].get<std::string>();
            // A duplicate id is an error, and the first holder keeps it in byId. Later references
            // to that id therefore resolve to the first object.
            if (byId.count(info.id)) error(path, "id", "\"" + info.id + "\" is already the id of " + objects[byId[info.id]].path);
        }
        if (o.contains("components")) {
            const Json& cs = o["components"];
            if (!cs.is_array()) {
                error(path, "components", "must be an array");
            } else {
                // A malformed component still takes a slot here, so kinds[i] always describes
                // components[i]. resolveComponent returns such an index.
                for (const Json& c : cs)
                    info.kinds.push_back(c.is_object() && c.contains("kind") && c["kind"].is_string() ? c["kind"].get<std::string>() : "");
            }
        }
        // The index is taken before the push and handed to the children instead of a pointer,
        // because the recursion grows objects and may move its elements. Parents thus precede
        // their nested children.
        const size_t index = objects.size();
        if (!info.id.empty() && !byId.count(info.id)) byId[info.id] = index;
        objects.push_back(info);
        if (o.contains("children")) collect(o["children"], path, isTemplate, "children", index);
    }
}

// Finds parent loops and measures how deep each object lies, in time proportional to the number of
// objects. It needs objects and byId complete.
void SceneDocument::checkParentLoops() {
    const auto parentOf = [&](size_t i) -> std::optional<size_t> {
        const Json& o = *objects[i].json;
        // An explicit "parent" overrides nesting. If it names nothing, the object counts as a root
        // here, and validateObject reports the bad name.
        if (!o.contains("parent")) return objects[i].nestedIn;
        const Json& p = o["parent"];
        const auto it = p.is_string() ? byId.find(p.get<std::string>()) : byId.end();
        return it == byId.end() ? std::nullopt : std::optional<size_t>(it->second);
    };
    // Each object is walked once, so a chain of thousands of parents costs its length.
    enum : char { Unseen, OnWalk, Done };
    std::vector<char> state(objects.size(), Unseen);
    std::vector<bool> inLoop(objects.size(), false);
    std::vector<size_t> depth(objects.size(), 0);  // parents above the object
    std::vector<size_t> walk;
    for (size_t i = 0; i < objects.size(); ++i) {
        walk.clear();
        std::optional<size_t> at = i;
        // The climb stops at a root, at an object finished by an earlier walk, or at one already
        // on this walk, which means a loop.
        while (at && state[*at] == Unseen) {
            state[*at] = OnWalk;
            walk.push_back(*at);
            at = parentOf(*at);
        }
        size_t below = 0;
        if (at && state[*at] == OnWalk) {
            // The loop starts where the climb re-entered the walk. With A under B, B under C and C
            // under B, the walk is A, B, C and ends at B: B and C are in the loop, while A merely
            // leads into it.
            for (auto k = std::find(walk.begin(), walk.end(), *at); k != walk.end(); ++k) inLoop[*k] = true;
        } else if (at) {
            // The finished object's depth is already known, so counting goes on from it: if it has
            // 3 parents above it, the topmost object of this walk gets 4.
            below = depth[*at] + 1;
        }
        // Goes from the top of the walk down, so a parent's depth is set before its child's. For A
        // under B under root C, this gives C 0, B 1 and A 2. Objects in a loop get 0.
        for (auto w = walk.rbegin(); w != walk.rend(); ++w) {
            depth[*w] = inLoop[*w] ? 0 : below++;
            state[*w] = Done;
        }
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        const bool explicitParent = objects[i].json->contains("parent");
        // Nesting alone cannot form a loop, so a loop contains at least one explicit "parent", and
        // the error is put on those objects.
        if (inLoop[i] && explicitParent) error(objects[i].path, "parent", "makes the object its own ancestor");
        // Every walk up the hierarchy (a world position, a search in the parents) costs
        // its depth; only the first object past the limit on each branch is named.
        if (depth[i] == MaxObjectDepth + 1)
            error(objects[i].path, explicitParent ? "parent" : "",
                  "puts the object " + std::to_string(depth[i]) + " levels deep; at most " + std::to_string(MaxObjectDepth) +
                      " levels of parents are allowed");
    }
}

// Checks one object's own properties, then its components. Unknown keys are refused, so a misspelt
// property is reported instead of being ignored.
void SceneDocument::validateObject(const ObjectInfo& info) {
    const Json& o = *info.json;
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!ObjectKeys.count(it.key())) error(info.path, it.key(), "is not a property of an object");
    if (!o.contains("name") || !o["name"].is_string()) error(info.path, "name", "every object needs a string name");
    if (o.contains("tag") && !o["tag"].is_string()) error(info.path, "tag", "must be a string, not " + typeName(o["tag"]));
    if (o.contains("layer")) {
        const Json& l = o["layer"];
        // The integer test comes first so that the conversions see nothing but integers. 5.0 is
        // refused, as JSON parsing stores it as a floating-point number.
        if (!l.is_number_integer() || l.get<long long>() < 0 || l.get<long long>() > 31)
            error(info.path, "layer", "must be an integer from 0 to 31");
    }
    if (o.contains("active") && !o["active"].is_boolean()) error(info.path, "active", "must be true or false");
    for (const char* key : {"position", "rotation", "scale"})
        if (o.contains(key)) checkVec3(o[key], info.path, key);
    if (o.contains("parent")) {
        const Json& p = o["parent"];
        if (!p.is_string() || !byId.count(p.get<std::string>()))
            error(info.path, "parent", "names no object of this scene");
        else if (objects[byId[p.get<std::string>()]].isTemplate != info.isTemplate)
            error(info.path, "parent", "a scene object and a template cannot be parent and child");
    }
    if (!o.contains("components")) return;
    const Json& cs = o["components"];
    // collect has already reported a "components" that is no array.
    if (!cs.is_array()) return;
    for (size_t i = 0; i < cs.size(); ++i) validateComponent(info, cs[i], i);
}

// The size is tested before the elements are read, since indexing past the end of a const JSON
// array is undefined.
bool SceneDocument::checkVec3(const Json& j, const std::string& path, const std::string& field) {
    if (!j.is_array() || j.size() != 3 || !isNumber(j[0]) || !isNumber(j[1]) || !isNumber(j[2])) {
        error(path, field, "must be an array of three numbers, not " + typeName(j));
        return false;
    }
    return true;
}

// Messages use the position, such as components[2], until the kind is known to be registered, and
// the kind's name from then on.
void SceneDocument::validateComponent(const ObjectInfo& info, const Json& c, size_t index) {
    const std::string at = "components[" + std::to_string(index) + "]";
    if (!c.is_object()) {
        error(info.path, at, "a component must be a JSON object");
        return;
    }
    if (!c.contains("kind") || !c["kind"].is_string()) {
        error(info.path, at, "needs a string \"kind\"");
        return;
    }
    const std::string kind = c["kind"].get<std::string>();
    const ComponentTypeBase* type = ComponentRegistry::global().find(kind);
    if (!type) {
        error(info.path, kind, "is not a known component kind");
        return;
    }
    if (c.contains("enabled") && !c["enabled"].is_boolean()) error(info.path, kind + ".enabled", "must be true or false");
    for (auto it = c.begin(); it != c.end(); ++it) {
        // These two keys belong to components of any kind and are not among the kind's fields.
        if (it.key() == "kind" || it.key() == "enabled") continue;
        if (!type->findField(it.key())) error(info.path, kind + "." + it.key(), "is not a field of " + kind);
    }
    // Counted after the unknown keys and "enabled" are reported, so those errors do not hold back
    // the kind's checks below. Missing or invalid fields do.
    const size_t before = errors.size();
    for (const FieldDesc& f : type->fields()) {
        const std::string where = kind + "." + f.name;
        if (!c.contains(f.name)) {
            if (!f.optional) error(info.path, where, "is required but missing");
            continue;
        }
        validateField(info, f, c[f.name], where);
    }
    if (errors.size() == before && type->hasCheck()) {
        // The kind's own checks run on a copy holding the scene's values.
        if (built.empty()) built = makeMaterials();
        // Fields absent from the file keep the values create() gave them, so the check sees the
        // kind's defaults for optional fields.
        std::unique_ptr<Component> sample = type->create();
        for (const FieldDesc& f : type->fields())
            if (c.contains(f.name)) assign(f, f.access(*sample), c[f.name], {}, {});
        std::vector<FieldProblem> problems;
        type->runCheck(*sample, problems);
        for (const FieldProblem& p : problems) error(info.path, kind + (p.field.empty() ? "" : "." + p.field), p.what);
    }
    // The count also includes problems found by runCheck just above, so the scene check is reached
    // only if the kind's own check found none.
    if (errors.size() == before && type->hasSceneCheck()) runSceneCheck(info, *type, c, kind);
}

// Gives each object a record of path, tag, kinds and parent for the scene checks. The vector gets
// its full size first because the parent pointers refer to its own elements, and a later resize
// could leave them dangling.
void SceneDocument::collectFacts() {
    facts.resize(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const Json& o = *objects[i].json;
        facts[i].path = objects[i].path;
        facts[i].tag = o.contains("tag") && o["tag"].is_string() ? o["tag"].get<std::string>() : "Untagged";
        facts[i].kinds = objects[i].kinds;
        std::optional<size_t> parent = objects[i].nestedIn;
        if (o.contains("parent") && o["parent"].is_string()) {
            auto it = byId.find(o["parent"].get<std::string>());
            parent = it == byId.end() ? std::nullopt : std::optional<size_t>(it->second);
        }
        // Parent loops are reported elsewhere; a fact chain never follows one.
        if (parent && *parent != i) facts[i].parent = &facts[*parent];
    }
    for (SceneObjectFacts& f : facts) {
        size_t steps = 0;
        for (const SceneObjectFacts* p = f.parent; p; p = p->parent)
            if (++steps > facts.size()) {
                f.parent = nullptr;
                break;
            }
    }
}

void SceneDocument::runSceneCheck(const ObjectInfo& info, const ComponentTypeBase& type, const Json& c, const std::string& kind) {
    // Facts are built once, when a scene check first needs them, and compared by count alone.
    // objects must be final by then.
    if (facts.size() != objects.size()) collectFacts();
    ComponentFacts cf;
    cf.doc = this;
    // The index comes from pointer subtraction, so info must be an element of objects itself and
    // never a copy.
    cf.selfIndex = size_t(&info - objects.data());
    cf.component = &c;
    std::vector<FieldProblem> problems;
    type.runSceneCheck(cf, problems);
    for (const FieldProblem& p : problems) error(info.path, kind + (p.field.empty() ? "" : "." + p.field), p.what);
}

// Binding fields are arrays whether or not isArray is set. Entries are checked even when there are
// too few, so both kinds of problem appear together, with entries labelled like points[1].
void SceneDocument::validateField(const ObjectInfo& info, const FieldDesc& f, const Json& v, const std::string& where) {
    if (f.isArray || f.kind == FieldKind::Binding) {
        if (!v.is_array()) {
            error(info.path, where, "must be an array, not " + typeName(v));
            return;
        }
        if (v.size() < f.minLength)
            error(info.path, where,
                  "has " + std::to_string(v.size()) + " entries; at least " + std::to_string(f.minLength) + " are needed");
        for (size_t i = 0; i < v.size(); ++i) validateValue(info, f, v[i], where + "[" + std::to_string(i) + "]");
    } else {
        validateValue(info, f, v, where);
    }
}

// Checks a single value, since validateField has already unpacked arrays. A Curve is one value
// although it is written as a JSON array.
void SceneDocument::validateValue(const ObjectInfo& info, const FieldDesc& f, const Json& v, const std::string& where) {
    switch (f.kind) {
        case FieldKind::Int:
            if (!isInt(v)) error(info.path, where, "must be a whole number (32-bit), not " + typeName(v));
            break;
        case FieldKind::Float:
            if (!isNumber(v)) error(info.path, where, "must be a number, not " + typeName(v));
            break;
        case FieldKind::Bool:
            if (!v.is_boolean()) error(info.path, where, "must be true or false, not " + typeName(v));
            break;
        case FieldKind::String:
            if (!v.is_string()) error(info.path, where, "must be a string, not " + typeName(v));
            break;
        case FieldKind::Vec3:
            checkVec3(v, info.path, where);
            break;
        case FieldKind::Color:
            if (!v.is_array() || (v.size() != 3 && v.size() != 4) || !std::all_of(v.begin(), v.end(), isNumber))
                error(info.path, where, "must be a colour [r, g, b] or [r, g, b, a] of numbers from 0 to 1");
            break;
        case FieldKind::Curve:
            if (!v.is_array()) {
                error(info.path, where, "must be an array of keys [time, value, inTangent, outTangent]");
                break;
            }
            for (const Json& k : v)
                if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !std::all_of(k.begin(), k.end(), isNumber))
                    error(info.path, where, "each key must be [time, value] or [time, value, inTangent, outTangent]");
            break;
        case FieldKind::Object:
            // The index found is not needed here; the call is made for the errors it adds.
            resolveObject(info, v, where, f.optional);
            break;
        case FieldKind::Component:
            resolveComponent(info, f, v, where);
            break;
        case FieldKind::Binding:
            validateBinding(info, v, where);
            break;
        case FieldKind::Material:
            if (!v.is_string() || !materialNames.count(v.get<std::string>()))
                error(info.path, where,
                      (v.is_string() ? "names \"" + v.get<std::string>() + "\", which" : std::string("must name a material that")) +
                          " is no material of this scene's \"materials\"");
            break;
        case FieldKind::Texture:
            if (!v.is_string() || !plainName(v.get<std::string>()))
                error(info.path, where, "must name a texture (letters, digits, '-', '_', '/' and '.')");
            break;
        case FieldKind::Record:
            validateRecord(info, f, v, where);
            break;
    }
}

// Fields go back through validateField, so a record may hold arrays and further records, with
// paths growing like points[1].speed.
void SceneDocument::validateRecord(const ObjectInfo& info, const FieldDesc& f, const Json& v, const std::string& where) {
    if (!v.is_object()) {
        error(info.path, where, "must be an object with the fields of a record, not " + typeName(v));
        return;
    }
    for (auto it = v.begin(); it != v.end(); ++it)
        if (std::none_of(f.recordFields.begin(), f.recordFields.end(), [&](const FieldDesc& r) { return r.name == it.key(); }))
            error(info.path, where + "." + it.key(), "is not a field of this record");
    for (const FieldDesc& r : f.recordFields) {
        if (!v.contains(r.name)) {
            if (!r.optional) error(info.path, where + "." + r.name, "is required but missing");
            continue;
        }
        validateField(info, r, v[r.name], where + "." + r.name);
    }
}

// Besides checking, this appends each valid pair to ignoredLayerPairs. A faulty pair is reported
// and skipped, and the rest are still read.
void SceneDocument::validatePhysics(const Json& p) {
    if (!p.is_object()) {
        error("", "physics", "must be an object with \"ignoreCollisions\"");
        return;
    }
    for (auto it = p.begin(); it != p.end(); ++it)
        if (it.key() != "ignoreCollisions") error("", "physics." + it.key(), "is not a physics setting");
    if (!p.contains("ignoreCollisions")) return;
    const Json& list = p["ignoreCollisions"];
    if (!list.is_array()) {
        error("", "physics.ignoreCollisions", "must be an array of layer pairs [a, b]");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& pair = list[i];
        if (!pair.is_array() || pair.size() != 2 || !isLayer(pair[0]) || !isLayer(pair[1])) {
            error("", "physics.ignoreCollisions[" + std::to_string(i) + "]",
                  "must be a pair of layers [a, b], each an integer from 0 to 31");
            continue;
        }
        ignoredLayerPairs.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    }
}

// An empty result covers both a reported error and a null that optional allows, so a caller cannot
// tell them apart from the result alone.
std::optional<size_t> SceneDocument::resolveObject(const ObjectInfo& info, const Json& v, const std::string& where, bool optional) {
    if (v.is_null()) {
        if (!optional) error(info.path, where, "is empty; it must name an object id");
        return std::nullopt;
    }
    if (!v.is_string()) {
        error(info.path, where, "must name an object id, not " + typeName(v));
        return std::nullopt;
    }
    auto it = byId.find(v.get<std::string>());
    if (it == byId.end()) {
        error(info.path, where, "refers to \"" + v.get<std::string>() + "\", which is no object of this scene");
        return std::nullopt;
    }
    return it->second;
}

// The field's test needs a live component, so one instance per kind is created on first use and
// kept in samples. An unregistered kind gives false without an error, as validateComponent reports
// it.
bool SceneDocument::kindIsA(const std::string& kind, const FieldDesc& f) {
    const ComponentTypeBase* t = ComponentRegistry::global().find(kind);
    if (!t) return false;
    auto& sample = samples[kind];
    if (!sample) sample = t->create();
    return f.isA(sample.get());
}

// Checks in steps, each relying on the one before: the shape, the split of "call", the target
// object, its component, the operation and last the argument. The first step that fails ends the
// check, except that unknown keys are reported and passed over.
void SceneDocument::validateBinding(const ObjectInfo& info, const Json& b, const std::string& where) {
    if (!b.is_object() || !b.contains("target") || !b.contains("call") || !b["call"].is_string()) {
        error(info.path, where, "a binding is {\"target\": object id, \"call\": \"Component.operation\", \"arg\": optional}");
        return;
    }
    for (auto it = b.begin(); it != b.end(); ++it)
        if (it.key() != "target" && it.key() != "call" && it.key() != "arg")
            error(info.path, where + "." + it.key(), "is not part of a binding");
    const std::string call = b["call"].get<std::string>();
    const size_t dot = call.find('.');
    if (dot == std::string::npos) {
        error(info.path, where, "\"" + call + "\" must be written Component.operation");
        return;
    }
    // The split is at the first dot: "Door.open" gives kind Door and operation open, while
    // "Door.open.fast" would look for an operation named open.fast.
    const std::string kind = call.substr(0, dot), opName = call.substr(dot + 1);
    const auto obj = resolveObject(info, b["target"], where + ".target", false);
    if (!obj) return;
    const ObjectInfo& target = objects[*obj];
    // The kind must match by exact name here, unlike component references, which go through
    // kindIsA.
    if (std::find(target.kinds.begin(), target.kinds.end(), kind) == target.kinds.end()) {
        error(info.path, where, target.path + " has no " + kind);
        return;
    }
    const ComponentTypeBase* t = ComponentRegistry::global().find(kind);
    // The target's kinds are raw names from the file, so the registry may not know this one; it is
    // then reported as having no such operation.
    const OperationDesc* op = t ? t->findOperation(opName) : nullptr;
    if (!op) {
        error(info.path, where, kind + " has no operation " + opName);
        return;
    }
    if (!b.contains("arg")) {  // a control's own value, or the type's zero, is passed
        // With no argument given, a string operation's check is run on an empty string, so an
        // operation that refuses one needs "arg" written out.
        if (op->checkArg && op->arg == ArgKind::String)
            if (const std::string p = op->checkArg(std::string()); !p.empty()) error(info.path, where, call + ": " + p);
        return;
    }
    const Json& a = b["arg"];
    bool ok = false;
    switch (op->arg) {
        case ArgKind::None:
            // An operation without an argument refuses "arg" whatever its value, even null.
            ok = false;
            break;
        case ArgKind::Int:
            ok = isInt(a);
            break;
        case ArgKind::Float:
            ok = isNumber(a);
            break;
        case ArgKind::String:
            ok = a.is_string();
            break;
        case ArgKind::Object:
            ok = resolveObject(info, a, where + ".arg", false).has_value();
            // resolveObject has already reported the problem, so returning here avoids a second
            // error for the same argument.
            if (!ok) return;
            break;
    }
    if (!ok) {
        error(info.path, where + ".arg", call + " takes " + argKindName(op->arg));
    } else if (op->checkArg && op->arg == ArgKind::String) {
        if (const std::string p = op->checkArg(a.get<std::string>()); !p.empty()) error(info.path, where + ".arg", p);
    }
}
