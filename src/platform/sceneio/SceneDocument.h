// Inside the scene loader, for its own sources only: the document a scene file is read into,
// checked (SceneValidate.cpp), given its materials (SceneMaterials.cpp) and built into an
// engine (SceneBuild.cpp). Only the loader and the editor's field rewriting include it.
#pragma once
#include "platform/sceneio/SceneLoader.h"

#include "platform/core/Binding.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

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

using Json = nlohmann::ordered_json;

namespace sceneio_detail {

inline const std::unordered_set<std::string> ObjectKeys = {"id",       "name",  "tag",    "layer",    "active",    "position",
                                                           "rotation", "scale", "parent", "children", "components"};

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

inline bool isNumber(const Json& j) { return j.is_number() && std::fabs(j.get<double>()) <= double(FLT_MAX); }

// The parser keeps non-negative whole numbers unsigned; read as long long, one past 2^63 would
// turn negative and pass for an int.
inline bool isInt(const Json& j) {
    if (j.is_number_unsigned()) return j.get<unsigned long long>() <= unsigned(std::numeric_limits<int>::max());
    return j.is_number_integer() && j.get<long long>() >= std::numeric_limits<int>::min() &&
           j.get<long long>() <= std::numeric_limits<int>::max();
}

inline std::string typeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return isNumber(j) ? "a number" : "a number beyond the range of a float";
        default:
            return isNumber(j) ? "an integer" : "an integer beyond the range of a float";
    }
}

}  // namespace sceneio_detail

using namespace sceneio_detail;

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
    void error(const std::string& path, const std::string& field, const std::string& what);

    // Parses the text into `root`; false, with the problems in `errors`, when it is refused.
    bool parse(const std::string& text);

    // Names a number beyond the range of a double by the object and field that hold it.
    void outOfRange(const std::vector<std::string>& tokens);

    // ---- pass 1: objects and ids ----
    void collect(const Json& list, const std::string& parentPath, bool isTemplate, const char* listName,
                 std::optional<size_t> parentIndex = std::nullopt);

    // ---- pass 2: validation ----
    // An explicit "parent" must not make an object its own ancestor (directly or through others).
    void checkParentLoops();

    void validateObject(const ObjectInfo& info);

    bool checkVec3(const Json& j, const std::string& path, const std::string& field);

    void validateComponent(const ObjectInfo& info, const Json& c, size_t index);

    // ---- scene checks: what references name and where components sit ----
    std::vector<SceneObjectFacts> facts;

    void collectFacts();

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

    void runSceneCheck(const ObjectInfo& info, const ComponentTypeBase& type, const Json& c, const std::string& kind);

    void validateField(const ObjectInfo& info, const FieldDesc& f, const Json& v, const std::string& where);

    void validateValue(const ObjectInfo& info, const FieldDesc& f, const Json& v, const std::string& where);

    void validateRecord(const ObjectInfo& info, const FieldDesc& f, const Json& v, const std::string& where);

    // ---- physics ----
    // The layer pairs whose colliders never meet: [[a, b], ...].
    std::vector<std::pair<int, int>> ignoredLayerPairs;

    static bool isLayer(const Json& v) { return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < LayerCount; }

    void validatePhysics(const Json& p);

    // Every scene starts from everything colliding with everything, whatever the last one set.
    void applyPhysics(Engine& engine) const;

    // ---- materials ----
    std::unordered_set<std::string> materialNames;

    static bool plainName(const std::string& n);

    void validateMaterials(const Json& m);

    // Also called while validating (a kind's own check sees the scene's materials), before the
    // materials are known to be sound: a malformed property is left out here, and validation
    // reports it.
    std::map<std::string, MaterialRef> makeMaterials() const;
    mutable std::map<std::string, MaterialRef> built;

    // Returns the index of the referenced object, or nothing (error reported).
    std::optional<size_t> resolveObject(const ObjectInfo& info, const Json& v, const std::string& where, bool optional);

    // The index of the component within the object that a component reference picks.
    std::optional<std::pair<size_t, size_t>> resolveComponent(const ObjectInfo& info, const FieldDesc& f, const Json& v,
                                                              const std::string& where);

    std::unordered_map<std::string, std::unique_ptr<Component>> samples;
    bool kindIsA(const std::string& kind, const FieldDesc& f);

    void validateBinding(const ObjectInfo& info, const Json& b, const std::string& where);

    // ---- building ----
    struct Built {
        std::vector<SceneObject*> objects;  // by index in `objects`
    };

    void build(Engine& engine) const;

    static Component& attach(SceneObject& o, std::unique_ptr<Component> c, const ComponentTypeBase* t);
    static void markTemplate(SceneObject& o);
    static void setObjectBasics(SceneObject& so, const ObjectInfo& info, const Json& o);

    void assign(const FieldDesc& f, void* field, const Json& v, const std::vector<SceneObject*>& made,
                const std::vector<std::vector<Component*>>& comps) const;
};
