// Scene file reading, validation and building on nlohmann-json.
#include "platform/sceneio/SceneLoader.h"

#include "platform/core/Binding.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/sceneio/JsonText.h"
#include "platform/services/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <map>
#include <limits>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

using Json = nlohmann::json;

namespace {

const std::unordered_set<std::string> ObjectKeys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                                     "scale", "parent", "children", "components"};

struct ObjectInfo {
    const Json* json = nullptr;
    std::string id;
    std::string path;
    bool isTemplate = false;
    std::optional<size_t> nestedIn;  // the object whose "children" list holds this one
    std::vector<std::string> kinds;  // component kinds, in order
};

// Every number the scene gives is read into a float: one beyond its range would turn into an
// infinity.
// Parents above an object, at most: far more than any scene needs, and few enough that walking
// up the hierarchy stays cheap for every object.
constexpr size_t MaxObjectDepth = 128;

bool isNumber(const Json& j) { return j.is_number() && std::fabs(j.get<double>()) <= double(FLT_MAX); }

// The parser keeps non-negative whole numbers unsigned; read as long long, one past 2^63 would
// turn negative and pass for an int.
bool isInt(const Json& j) {
    if (j.is_number_unsigned()) return j.get<unsigned long long>() <= unsigned(std::numeric_limits<int>::max());
    return j.is_number_integer() && j.get<long long>() >= std::numeric_limits<int>::min() &&
           j.get<long long>() <= std::numeric_limits<int>::max();
}

std::string typeName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return isNumber(j) ? "a number" : "a number beyond the range of a float";
    default: return isNumber(j) ? "an integer" : "an integer beyond the range of a float";
    }
}

}  // namespace

class SceneDocument {
public:
    std::string where;
    std::string name;
    int buildIndex = -1;
    Json root;
    std::vector<ObjectInfo> objects;  // depth-first, scene objects then templates
    std::unordered_map<std::string, size_t> byId;
    std::vector<std::string> warnings;

    std::vector<std::string> errors;
    void error(const std::string& path, const std::string& field, const std::string& what) {
        std::string line = where + ": " + (path.empty() ? std::string("(scene)") : path);
        if (!field.empty()) line += ": " + field;
        errors.push_back(line + ": " + what);
    }

    // Parses the text into `root`; false, with the problems in `errors`, when it is refused.
    bool parse(const std::string& text) {
        JsonReadResult r = readJsonText(text);
        if (!r.error.empty()) {
            errors.push_back(where + ": (file): is not valid JSON: " + r.error);
            return false;
        }
        root = std::move(r.value);
        for (const auto& tokens : r.outOfRange) outOfRange(tokens);
        return r.ok();
    }

    // Names a number beyond the range of a double by the object and field that hold it.
    void outOfRange(const std::vector<std::string>& tokens) {
        // "[3]" is an index where the value is an array (a key may be written "[3]" too).
        const auto indexOf = [](const std::string& t) -> std::optional<size_t> {
            size_t i = 0;
            if (t.size() < 3 || t.front() != '[' || t.back() != ']') return std::nullopt;
            const auto r = std::from_chars(t.data() + 1, t.data() + t.size() - 1, i);
            if (r.ec != std::errc() || r.ptr != t.data() + t.size() - 1) return std::nullopt;
            return i;
        };
        const char* what = "is a number beyond the range of numbers";
        std::string path;
        size_t at = 0;
        const Json& top = root;
        if (tokens.size() >= 2 && (tokens[0] == "objects" || tokens[0] == "templates") && top.contains(tokens[0])) {
            const Json* list = &top[tokens[0]];
            const Json* o = nullptr;
            at = 1;
            while (at < tokens.size()) {
                const auto i = indexOf(tokens[at]);
                if (!i || !list->is_array() || *i >= list->size()) break;
                o = &(*list)[*i];
                const std::string nm = o->is_object() && o->contains("name") && (*o)["name"].is_string() ? (*o)["name"].get<std::string>() : "";
                path += (path.empty() ? "" : "/") + (nm.empty() ? tokens[at] : nm);
                ++at;
                if (at + 1 < tokens.size() && tokens[at] == "children" && o->is_object() && o->contains("children")) {
                    list = &(*o)["children"];
                    ++at;
                } else {
                    break;
                }
            }
            if (o && o->is_object() && at + 1 < tokens.size() && tokens[at] == "components" && o->contains("components")) {
                const auto k = indexOf(tokens[at + 1]);
                const Json& cs = (*o)["components"];
                if (k && cs.is_array() && *k < cs.size() && cs[*k].is_object() && cs[*k].contains("kind") && cs[*k]["kind"].is_string()) {
                    std::string field = cs[*k]["kind"].get<std::string>();
                    if (at + 2 < tokens.size()) field += "." + jsonLocation(tokens, at + 2);
                    error(path, field, what);
                    return;
                }
            }
        }
        error(path, jsonLocation(tokens, at), what);
    }

    // ---- pass 1: objects and ids ----
    void collect(const Json& list, const std::string& parentPath, bool isTemplate, const char* listName,
                 std::optional<size_t> parentIndex = std::nullopt) {
        if (!list.is_array()) {
            error(parentPath, listName, "must be an array of objects");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& o = list[i];
            const std::string fallback = parentPath + (parentPath.empty() ? "" : "/") + "[" + std::to_string(i) + "]";
            if (!o.is_object()) {
                error(fallback, "", "an object must be a JSON object, not " + typeName(o));
                continue;
            }
            std::string nm = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "";
            const std::string path = nm.empty() ? fallback : parentPath + (parentPath.empty() ? "" : "/") + nm;
            ObjectInfo info;
            info.json = &o;
            info.path = path;
            info.isTemplate = isTemplate;
            info.nestedIn = parentIndex;
            if (!o.contains("id") || !o["id"].is_string() || o["id"].get<std::string>().empty()) {
                error(path, "id", "every object needs a non-empty string id");
            } else {
                info.id = o["id"].get<std::string>();
                if (byId.count(info.id))
                    error(path, "id", "\"" + info.id + "\" is already the id of " + objects[byId[info.id]].path);
            }
            if (o.contains("components")) {
                const Json& cs = o["components"];
                if (!cs.is_array()) {
                    error(path, "components", "must be an array");
                } else {
                    for (const Json& c : cs)
                        info.kinds.push_back(c.is_object() && c.contains("kind") && c["kind"].is_string() ? c["kind"].get<std::string>() : "");
                }
            }
            const size_t index = objects.size();
            if (!info.id.empty() && !byId.count(info.id)) byId[info.id] = index;
            objects.push_back(info);
            if (o.contains("children")) collect(o["children"], path, isTemplate, "children", index);
        }
    }

    // ---- pass 2: validation ----
    // An explicit "parent" must not make an object its own ancestor (directly or through others).
    void checkParentLoops() {
        const auto parentOf = [&](size_t i) -> std::optional<size_t> {
            const Json& o = *objects[i].json;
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
            while (at && state[*at] == Unseen) {
                state[*at] = OnWalk;
                walk.push_back(*at);
                at = parentOf(*at);
            }
            size_t below = 0;
            if (at && state[*at] == OnWalk) {
                for (auto k = std::find(walk.begin(), walk.end(), *at); k != walk.end(); ++k) inLoop[*k] = true;
            } else if (at) {
                below = depth[*at] + 1;
            }
            for (auto w = walk.rbegin(); w != walk.rend(); ++w) {
                depth[*w] = inLoop[*w] ? 0 : below++;
                state[*w] = Done;
            }
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            const bool explicitParent = objects[i].json->contains("parent");
            if (inLoop[i] && explicitParent) error(objects[i].path, "parent", "makes the object its own ancestor");
            // Every walk up the hierarchy (a world position, a search in the parents) costs
            // its depth; only the first object past the limit on each branch is named.
            if (depth[i] == MaxObjectDepth + 1)
                error(objects[i].path, explicitParent ? "parent" : "",
                      "puts the object " + std::to_string(depth[i]) + " levels deep; at most " + std::to_string(MaxObjectDepth) +
                          " levels of parents are allowed");
        }
    }

    void validateObject(const ObjectInfo& info) {
        const Json& o = *info.json;
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!ObjectKeys.count(it.key())) error(info.path, it.key(), "is not a property of an object");
        if (!o.contains("name") || !o["name"].is_string()) error(info.path, "name", "every object needs a string name");
        if (o.contains("tag") && !o["tag"].is_string()) error(info.path, "tag", "must be a string, not " + typeName(o["tag"]));
        if (o.contains("layer")) {
            const Json& l = o["layer"];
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
        if (!cs.is_array()) return;
        for (size_t i = 0; i < cs.size(); ++i) validateComponent(info, cs[i], i);
    }

    bool checkVec3(const Json& j, const std::string& path, const std::string& field) {
        if (!j.is_array() || j.size() != 3 || !isNumber(j[0]) || !isNumber(j[1]) || !isNumber(j[2])) {
            error(path, field, "must be an array of three numbers, not " + typeName(j));
            return false;
        }
        return true;
    }

    void validateComponent(const ObjectInfo& info, const Json& c, size_t index) {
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
            if (it.key() == "kind" || it.key() == "enabled") continue;
            if (!type->findField(it.key())) error(info.path, kind + "." + it.key(), "is not a field of " + kind);
        }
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
            std::unique_ptr<Component> sample = type->create();
            for (const FieldDesc& f : type->fields())
                if (c.contains(f.name)) assign(f, f.access(*sample), c[f.name], {}, {});
            std::vector<FieldProblem> problems;
            type->runCheck(*sample, problems);
            for (const FieldProblem& p : problems) error(info.path, kind + (p.field.empty() ? "" : "." + p.field), p.what);
        }
        if (errors.size() == before && type->hasSceneCheck()) runSceneCheck(info, *type, c, kind);
    }

    // ---- scene checks: what references name and where components sit ----
    std::vector<SceneObjectFacts> facts;

    void collectFacts() {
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

    struct ComponentFacts : SceneFacts {
        const SceneDocument* doc;
        size_t selfIndex;
        const Json* component;
        const SceneObjectFacts& self() const override { return doc->facts[selfIndex]; }
        const SceneObjectFacts* named(std::string_view field, size_t index) const override {
            const std::string key(field);
            if (!component->contains(key)) return nullptr;
            const Json* v = &(*component)[key];
            if (v->is_array()) {
                if (index >= v->size()) return nullptr;
                v = &(*v)[index];
            }
            if (v->is_object() && v->contains("object")) v = &(*v)["object"];
            if (!v->is_string()) return nullptr;
            auto it = doc->byId.find(v->get<std::string>());
            return it == doc->byId.end() ? nullptr : &doc->facts[it->second];
        }
    };

    void runSceneCheck(const ObjectInfo& info, const ComponentTypeBase& type, const Json& c, const std::string& kind) {
        if (facts.size() != objects.size()) collectFacts();
        ComponentFacts cf;
        cf.doc = this;
        cf.selfIndex = size_t(&info - objects.data());
        cf.component = &c;
        std::vector<FieldProblem> problems;
        type.runSceneCheck(cf, problems);
        for (const FieldProblem& p : problems) error(info.path, kind + (p.field.empty() ? "" : "." + p.field), p.what);
    }

    void validateField(const ObjectInfo& info, const FieldDesc& f, const Json& v, const std::string& where) {
        if (f.isArray || f.kind == FieldKind::Binding) {
            if (!v.is_array()) {
                error(info.path, where, "must be an array, not " + typeName(v));
                return;
            }
            if (v.size() < f.minLength)
                error(info.path, where, "has " + std::to_string(v.size()) + " entries; at least " + std::to_string(f.minLength) + " are needed");
            for (size_t i = 0; i < v.size(); ++i) validateValue(info, f, v[i], where + "[" + std::to_string(i) + "]");
        } else {
            validateValue(info, f, v, where);
        }
    }

    void validateValue(const ObjectInfo& info, const FieldDesc& f, const Json& v, const std::string& where) {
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
        case FieldKind::Vec3: checkVec3(v, info.path, where); break;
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
        case FieldKind::Object: resolveObject(info, v, where, f.optional); break;
        case FieldKind::Component: resolveComponent(info, f, v, where); break;
        case FieldKind::Binding: validateBinding(info, v, where); break;
        case FieldKind::Material:
            if (!v.is_string() || !materialNames.count(v.get<std::string>()))
                error(info.path, where, (v.is_string() ? "names \"" + v.get<std::string>() + "\", which" : std::string("must name a material that")) +
                                            " is no material of this scene's \"materials\"");
            break;
        case FieldKind::Texture:
            if (!v.is_string() || !plainName(v.get<std::string>()))
                error(info.path, where, "must name a texture (letters, digits, '-', '_', '/' and '.')");
            break;
        case FieldKind::Record: validateRecord(info, f, v, where); break;
        }
    }

    void validateRecord(const ObjectInfo& info, const FieldDesc& f, const Json& v, const std::string& where) {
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

    // ---- physics ----
    // The layer pairs whose colliders never meet: [[a, b], ...].
    std::vector<std::pair<int, int>> ignoredLayerPairs;

    static bool isLayer(const Json& v) { return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < LayerCount; }

    void validatePhysics(const Json& p) {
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
                error("", "physics.ignoreCollisions[" + std::to_string(i) + "]", "must be a pair of layers [a, b], each an integer from 0 to 31");
                continue;
            }
            ignoredLayerPairs.emplace_back(pair[0].get<int>(), pair[1].get<int>());
        }
    }

    // Every scene starts from everything colliding with everything, whatever the last one set.
    void applyPhysics(Engine& engine) const {
        PhysicsWorld* world = PhysicsWorld::of(engine);
        if (!world) return;
        world->resetLayerCollisions();
        for (const auto& [a, b] : ignoredLayerPairs) world->ignoreLayerCollision(a, b);
    }

    // ---- materials ----
    std::unordered_set<std::string> materialNames;

    static bool plainName(const std::string& n) {
        if (n.empty() || n.size() > 128 || n.find("..") != std::string::npos || n.front() == '/') return false;
        for (char c : n)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '/' || c == '.')) return false;
        return true;
    }

    void validateMaterials(const Json& m) {
        if (!m.is_object()) {
            error("", "materials", "must be an object of materials by name");
            return;
        }
        for (auto it = m.begin(); it != m.end(); ++it) {
            const std::string where = "materials." + it.key();
            materialNames.insert(it.key());
            const Json& mat = it.value();
            if (!mat.is_object()) {
                error("", where, "must be an object with \"shader\", \"mainTexture\", \"color\" and \"floats\"");
                continue;
            }
            for (auto k = mat.begin(); k != mat.end(); ++k) {
                const std::string& key = k.key();
                const Json& v = k.value();
                if (key == "shader") {
                    if (!v.is_string()) error("", where + ".shader", "must be a shader name");
                } else if (key == "mainTexture") {
                    if (!v.is_string() || !plainName(v.get<std::string>())) error("", where + ".mainTexture", "must name a texture");
                } else if (key == "color") {
                    if (!v.is_array() || (v.size() != 3 && v.size() != 4) || !std::all_of(v.begin(), v.end(), isNumber))
                        error("", where + ".color", "must be a colour [r, g, b] or [r, g, b, a]");
                } else if (key == "floats") {
                    if (!v.is_object() || !std::all_of(v.begin(), v.end(), isNumber))
                        error("", where + ".floats", "must be an object of numbers by property name");
                } else {
                    error("", where + "." + key, "is not a property of a material");
                }
            }
        }
    }

    // Also called while validating (a kind's own check sees the scene's materials), before the
    // materials are known to be sound: a malformed property is left out here, and validation
    // reports it.
    std::map<std::string, MaterialRef> makeMaterials() const {
        std::map<std::string, MaterialRef> out;
        if (!root.contains("materials") || !root["materials"].is_object()) return out;
        for (auto it = root["materials"].begin(); it != root["materials"].end(); ++it) {
            auto m = std::make_shared<Material>(it.key());
            const Json& j = it.value();
            if (!j.is_object()) continue;
            if (j.contains("shader") && j["shader"].is_string()) m->setShader(j["shader"].get<std::string>());
            if (j.contains("mainTexture") && j["mainTexture"].is_string())
                m->setMainTexture(std::make_shared<const Texture>(j["mainTexture"].get<std::string>()));
            if (j.contains("color")) {
                const Json& c = j["color"];
                if (c.is_array() && (c.size() == 3 || c.size() == 4) && std::all_of(c.begin(), c.end(), isNumber))
                    m->setColor({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() > 3 ? c[3].get<float>() : 1.0f});
            }
            if (j.contains("floats") && j["floats"].is_object())
                for (auto f = j["floats"].begin(); f != j["floats"].end(); ++f)
                    if (isNumber(f.value())) m->setFloat(f.key(), f.value().get<float>());
            out[it.key()] = std::move(m);
        }
        return out;
    }
    mutable std::map<std::string, MaterialRef> built;

    // Returns the index of the referenced object, or nothing (error reported).
    std::optional<size_t> resolveObject(const ObjectInfo& info, const Json& v, const std::string& where, bool optional) {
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

    // The index of the component within the object that a component reference picks.
    std::optional<std::pair<size_t, size_t>> resolveComponent(const ObjectInfo& info, const FieldDesc& f, const Json& v,
                                                              const std::string& where) {
        const Json* target = &v;
        std::string wantKind;
        if (v.is_object()) {
            if (!v.contains("object")) {
                error(info.path, where, "a component reference needs \"object\"");
                return std::nullopt;
            }
            target = &v["object"];
            if (v.contains("component")) {
                if (!v["component"].is_string()) {
                    error(info.path, where, "\"component\" must be a kind name");
                    return std::nullopt;
                }
                wantKind = v["component"].get<std::string>();
            }
        }
        const auto obj = resolveObject(info, *target, where, f.optional);
        if (!obj) return std::nullopt;
        const ObjectInfo& o = objects[*obj];
        for (size_t i = 0; i < o.kinds.size(); ++i) {
            if (!wantKind.empty() && o.kinds[i] != wantKind) continue;
            if (kindIsA(o.kinds[i], f)) return std::make_pair(*obj, i);
        }
        error(info.path, where, "refers to " + o.path + ", which has no " + (wantKind.empty() ? f.componentKind : wantKind) +
                                    (wantKind.empty() ? "" : " that is a " + f.componentKind));
        return std::nullopt;
    }

    std::unordered_map<std::string, std::unique_ptr<Component>> samples;
    bool kindIsA(const std::string& kind, const FieldDesc& f) {
        const ComponentTypeBase* t = ComponentRegistry::global().find(kind);
        if (!t) return false;
        auto& sample = samples[kind];
        if (!sample) sample = t->create();
        return f.isA(sample.get());
    }

    void validateBinding(const ObjectInfo& info, const Json& b, const std::string& where) {
        if (!b.is_object() || !b.contains("target") || !b.contains("call") || !b["call"].is_string()) {
            error(info.path, where, "a binding is {\"target\": object id, \"call\": \"Component.operation\", \"arg\": optional}");
            return;
        }
        for (auto it = b.begin(); it != b.end(); ++it)
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg") error(info.path, where + "." + it.key(), "is not part of a binding");
        const std::string call = b["call"].get<std::string>();
        const size_t dot = call.find('.');
        if (dot == std::string::npos) {
            error(info.path, where, "\"" + call + "\" must be written Component.operation");
            return;
        }
        const std::string kind = call.substr(0, dot), opName = call.substr(dot + 1);
        const auto obj = resolveObject(info, b["target"], where + ".target", false);
        if (!obj) return;
        const ObjectInfo& target = objects[*obj];
        if (std::find(target.kinds.begin(), target.kinds.end(), kind) == target.kinds.end()) {
            error(info.path, where, target.path + " has no " + kind);
            return;
        }
        const ComponentTypeBase* t = ComponentRegistry::global().find(kind);
        const OperationDesc* op = t ? t->findOperation(opName) : nullptr;
        if (!op) {
            error(info.path, where, kind + " has no operation " + opName);
            return;
        }
        if (!b.contains("arg")) {  // a control's own value, or the type's zero, is passed
            if (op->checkArg && op->arg == ArgKind::String)
                if (const std::string p = op->checkArg(std::string()); !p.empty()) error(info.path, where, call + ": " + p);
            return;
        }
        const Json& a = b["arg"];
        bool ok = false;
        switch (op->arg) {
        case ArgKind::None: ok = false; break;
        case ArgKind::Int: ok = isInt(a); break;
        case ArgKind::Float: ok = isNumber(a); break;
        case ArgKind::String: ok = a.is_string(); break;
        case ArgKind::Object: ok = resolveObject(info, a, where + ".arg", false).has_value(); if (!ok) return; break;
        }
        if (!ok) {
            error(info.path, where + ".arg", call + " takes " + argKindName(op->arg));
        } else if (op->checkArg && op->arg == ArgKind::String) {
            if (const std::string p = op->checkArg(a.get<std::string>()); !p.empty()) error(info.path, where + ".arg", p);
        }
    }

    // ---- building ----
    struct Built {
        std::vector<SceneObject*> objects;  // by index in `objects`
    };

    void build(Engine& engine) const {
        applyPhysics(engine);
        // Every build makes its own materials, shared by the objects of that build.
        built = makeMaterials();
        std::vector<SceneObject*> made(objects.size(), nullptr);
        std::unordered_map<const Json*, size_t> indexOf;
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
                comps[i].push_back(&comp);
            }
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            const Json& o = *objects[i].json;
            if (!o.contains("components")) continue;
            const Json& cs = o["components"];
            for (size_t k = 0; k < cs.size(); ++k) {
                Component& comp = *comps[i][k];
                for (const FieldDesc& f : comp.type()->fields())
                    if (cs[k].contains(f.name)) assign(f, f.access(comp), cs[k][f.name], made, comps);
            }
        }
        // Templates last of all, so they never take part in the scene.
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].isTemplate) markTemplate(*made[i]);
    }

    static Component& attach(SceneObject& o, std::unique_ptr<Component> c, const ComponentTypeBase* t);
    static void markTemplate(SceneObject& o);
    static void setObjectBasics(SceneObject& so, const ObjectInfo& info, const Json& o);

    void assign(const FieldDesc& f, void* field, const Json& v, const std::vector<SceneObject*>& made,
                const std::vector<std::vector<Component*>>& comps) const {
        const auto objectOf = [&](const Json& j) -> ObjectRef {
            if (!j.is_string() || made.empty()) return {};
            auto it = byId.find(j.get<std::string>());
            return it == byId.end() ? ObjectRef{} : made[it->second]->ref();
        };
        const auto componentOf = [&](const Json& j) -> ComponentRef {
            const Json& target = j.is_object() ? j["object"] : j;
            if (!target.is_string() || comps.empty()) return {};
            auto it = byId.find(target.get<std::string>());
            if (it == byId.end()) return {};
            const std::string want = j.is_object() && j.contains("component") ? j["component"].get<std::string>() : "";
            for (Component* c : comps[it->second]) {
                if (!want.empty() && c->type()->kind() != want) continue;
                if (f.isA(c)) return ComponentRef(c);
            }
            return {};
        };
        const auto number = [](const Json& j) { return j.get<float>(); };
        const auto vec3 = [&](const Json& j) { return Vec3{number(j[0]), number(j[1]), number(j[2])}; };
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
            b.component = call.substr(0, call.find('.'));
            b.operation = call.substr(call.find('.') + 1);
            if (j.contains("arg")) {
                const Json& a = j["arg"];
                const ComponentTypeBase* t = ComponentRegistry::global().find(b.component);
                const OperationDesc* op = t ? t->findOperation(b.operation) : nullptr;
                switch (op ? op->arg : ArgKind::None) {
                case ArgKind::Int: b.arg = a.get<int>(); break;
                case ArgKind::Float: b.arg = a.get<float>(); break;
                case ArgKind::String: b.arg = a.get<std::string>(); break;
                case ArgKind::Object: b.arg = objectOf(a); break;
                case ArgKind::None: break;
                }
            }
            return b;
        };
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
        case FieldKind::Int: fill([](const Json& j) { return j.get<int>(); }, static_cast<int*>(nullptr)); break;
        case FieldKind::Float: fill(number, static_cast<float*>(nullptr)); break;
        case FieldKind::Bool: fill([](const Json& j) { return j.get<bool>(); }, static_cast<bool*>(nullptr)); break;
        case FieldKind::String: fill([](const Json& j) { return j.get<std::string>(); }, static_cast<std::string*>(nullptr)); break;
        case FieldKind::Vec3: fill(vec3, static_cast<Vec3*>(nullptr)); break;
        case FieldKind::Color: fill(color, static_cast<Color*>(nullptr)); break;
        case FieldKind::Curve: {
            *static_cast<Curve*>(field) = curve(v);
            break;
        }
        case FieldKind::Object: fill(objectOf, static_cast<ObjectRef*>(nullptr)); break;
        case FieldKind::Material:
            fill([&](const Json& j) -> MaterialRef {
                auto it = built.find(j.get<std::string>());
                return it == built.end() ? nullptr : it->second;
            }, static_cast<MaterialRef*>(nullptr));
            break;
        case FieldKind::Texture:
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
            f.setRefs(field, refs);
            break;
        }
        }
    }
};

Component& SceneDocument::attach(SceneObject& o, std::unique_ptr<Component> c, const ComponentTypeBase*) {
    Component& ref = *c;
    o.attachLoaded(std::move(c));
    return ref;
}

void SceneDocument::markTemplate(SceneObject& o) { o.markTemplate(); }

void SceneDocument::setObjectBasics(SceneObject& so, const ObjectInfo& info, const Json& o) {
    so.setIdentity(info.id, o.value("tag", std::string("Untagged")), o.value("layer", 0));
    so.setActive(o.value("active", true));
    const auto vec = [&](const char* key, Vec3 fallback) {
        if (!o.contains(key)) return fallback;
        const Json& j = o[key];
        return Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    };
    so.setLocalPosition(vec("position", Vec3(0)));
    so.setLocalEulerAngles(vec("rotation", Vec3(0)));
    so.setLocalScale(vec("scale", Vec3(1)));
}

// ---- LoadedScene -------------------------------------------------------------------------

LoadedScene::LoadedScene() : doc_(std::make_unique<SceneDocument>()) {}
LoadedScene::~LoadedScene() = default;
LoadedScene::LoadedScene(LoadedScene&&) noexcept = default;
LoadedScene& LoadedScene::operator=(LoadedScene&&) noexcept = default;
const std::string& LoadedScene::name() const { return doc_->name; }
int LoadedScene::buildIndex() const { return doc_->buildIndex; }
void LoadedScene::build(Engine& engine) const { doc_->build(engine); }
const std::vector<std::string>& LoadedScene::warnings() const { return doc_->warnings; }

std::optional<LoadedScene> SceneLoader::readText(const std::string& text, const std::string& where, std::vector<std::string>& errors) {
    LoadedScene scene;
    SceneDocument& d = *scene.doc_;
    d.where = where;
    if (!d.parse(text)) {
        errors.insert(errors.end(), d.errors.begin(), d.errors.end());
        return std::nullopt;
    }
    if (!d.root.is_object()) {
        errors.push_back(where + ": (file): a scene file is a JSON object with \"objects\"");
        return std::nullopt;
    }
    for (auto it = d.root.begin(); it != d.root.end(); ++it)
        if (it.key() != "scene" && it.key() != "buildIndex" && it.key() != "objects" && it.key() != "templates" && it.key() != "comment" &&
            it.key() != "materials" && it.key() != "physics")
            d.error("", it.key(), "is not a property of a scene");
    if (d.root.contains("scene")) {
        if (d.root["scene"].is_string())
            d.name = d.root["scene"].get<std::string>();
        else
            d.error("", "scene", "must be a string");
    }
    if (d.root.contains("buildIndex")) {
        if (d.root["buildIndex"].is_number_integer() && d.root["buildIndex"].get<long long>() >= 0 && d.root["buildIndex"].get<long long>() < 1000)
            d.buildIndex = d.root["buildIndex"].get<int>();
        else
            d.error("", "buildIndex", "must be a whole number from 0");
    }
    if (d.root.contains("materials")) d.validateMaterials(d.root["materials"]);
    if (d.root.contains("physics")) d.validatePhysics(d.root["physics"]);
    if (!d.root.contains("objects"))
        d.error("", "objects", "is required but missing");
    else
        d.collect(d.root["objects"], "", false, "objects");
    if (d.root.contains("templates")) d.collect(d.root["templates"], "", true, "templates");
    for (const ObjectInfo& info : d.objects) d.validateObject(info);
    d.checkParentLoops();
    d.samples.clear();
    if (!d.errors.empty()) {
        errors.insert(errors.end(), d.errors.begin(), d.errors.end());
        return std::nullopt;
    }
    return scene;
}

bool SceneLoader::isSceneText(const std::string& text) {
    const JsonReadResult r = readJsonText(text);
    return r.error.empty() && r.value.is_object() && r.value.contains("objects");
}

bool SceneLoader::readComponentValues(const std::string& text, const std::string& where, const ComponentTypeBase& type, Component& into,
                                      std::vector<std::string>& errors) {
    SceneDocument d;
    d.where = where;
    if (!d.parse(text)) {
        errors.insert(errors.end(), d.errors.begin(), d.errors.end());
        return false;
    }
    if (!d.root.is_object()) {
        errors.push_back(where + ": (file): must be a JSON object of " + type.kind() + " fields");
        return false;
    }
    ObjectInfo info;
    info.json = &d.root;
    info.path = "(file)";
    for (auto it = d.root.begin(); it != d.root.end(); ++it) {
        const FieldDesc* f = type.findField(it.key());
        const std::string at = type.kind() + "." + it.key();
        if (!f)
            d.error(info.path, at, "is not a field of " + type.kind());
        else if (f->kind == FieldKind::Object || f->kind == FieldKind::Component || f->kind == FieldKind::Binding ||
                 f->kind == FieldKind::Material)
            d.error(info.path, at, "refers to scene objects or materials, which only a scene file can hold");
        else
            d.validateField(info, *f, it.value(), at);
    }
    if (d.errors.empty()) {
        for (auto it = d.root.begin(); it != d.root.end(); ++it) {
            const FieldDesc& f = *type.findField(it.key());
            d.assign(f, f.access(into), it.value(), {}, {});
        }
        std::vector<FieldProblem> problems;
        type.runCheck(into, problems);
        for (const FieldProblem& p : problems) d.error(info.path, type.kind() + (p.field.empty() ? "" : "." + p.field), p.what);
    }
    errors.insert(errors.end(), d.errors.begin(), d.errors.end());
    return d.errors.empty();
}

std::optional<LoadedScene> SceneLoader::readFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file.string() + ": (file): cannot be opened");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto scene = readText(text.str(), file.string(), errors);
    if (scene && scene->doc_->name.empty()) scene->doc_->name = file.stem().string();
    return scene;
}

// ---- SceneLibrary --------------------------------------------------------------------------

bool SceneLibrary::validName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

std::optional<std::filesystem::path> SceneLibrary::pathOf(const std::string& name) const {
    if (!validName(name)) return std::nullopt;
    for (const auto& folder : folders_) {
        std::error_code ec;
        const auto p = folder / (name + ".json");
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

SceneBuilder SceneLibrary::builder() const {
    const SceneLibrary library = *this;
    return [library](const std::string& name) -> std::optional<PreparedScene> {
        if (!validName(name)) {
            logError("scene name \"" + name + "\" is not a plain name (letters, digits, '-' and '_'); nothing was loaded");
            return std::nullopt;
        }
        const auto path = library.pathOf(name);
        if (!path) {
            logError("scene \"" + name + "\" was not found; nothing was loaded");
            return std::nullopt;
        }
        std::vector<std::string> errors;
        auto scene = SceneLoader::readFile(*path, errors);
        if (!scene) {
            logError("scene \"" + name + "\" was refused:");
            for (const std::string& e : errors) logError("  " + e);
            return std::nullopt;
        }
        for (const std::string& w : scene->warnings()) logWarning(w);
        auto shared = std::make_shared<LoadedScene>(std::move(*scene));
        return PreparedScene{shared->buildIndex(), [shared](Engine& e) { shared->build(e); }};
    };
}
