// Checking that a scene's meshes and textures load, object by object.
#include "platform/sceneio/SceneAssets.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/MeshLibrary.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace {

using Json = nlohmann::json;

// Walks a parsed scene and gathers a line for each place whose mesh or texture does not load.
// sceneAssetProblems() parses the file and passes the root to scene(), which takes materials first
// and then descends through objects and templates. The object path grows on the way down, and the
// sets of tried texture names are shared by the whole walk. A mesh or texture value of the wrong
// type is passed over without a line.
class AssetCheck {
public:
    explicit AssetCheck(std::string file) : file_(std::move(file)) {}

    void scene(const Json& s) {
        if (const auto m = s.find("materials"); m != s.end() && m->is_object())
            for (const auto& [name, material] : m->items())
                if (material.is_object() && material.contains("mainTexture"))
                    texture(material["mainTexture"], "", "materials." + name + ".mainTexture");
        for (const char* list : {"objects", "templates"})
            if (const auto o = s.find(list); o != s.end() && o->is_array())
                for (const Json& obj : *o) object(obj, "");
    }

    std::vector<std::string> problems;

private:
    void object(const Json& o, const std::string& parent) {
        if (!o.is_object()) return;
        // A child "Door" of a top-level "Car" is reported as "Car/Door".
        const std::string path = parent.empty() ? o.value("name", std::string()) : parent + "/" + o.value("name", std::string());
        if (const auto cs = o.find("components"); cs != o.end() && cs->is_array())
            for (const Json& c : *cs) component(c, path);
        if (const auto ch = o.find("children"); ch != o.end() && ch->is_array())
            for (const Json& c : *ch) object(c, path);
    }

    void component(const Json& c, const std::string& path) {
        if (!c.is_object() || !c.contains("kind") || !c["kind"].is_string()) return;
        const std::string kind = c["kind"].get<std::string>();
        if (kind == "MeshRenderer" && c.contains("mesh") && c["mesh"].is_string()) {
            std::string error;
            if (!MeshLibrary::canLoad(c["mesh"].get<std::string>(), error)) report(path, "MeshRenderer.mesh", error);
        }
        // Texture fields are found through the kind's field descriptions, so a newly registered
        // kind needs no change here. An unregistered kind is skipped.
        const ComponentTypeBase* type = ComponentRegistry::global().find(kind);
        if (!type) return;
        for (const FieldDesc& f : type->fields())
            if (f.kind == FieldKind::Texture && c.contains(f.name)) texture(c[f.name], path, kind + "." + f.name);
    }

    void texture(const Json& v, const std::string& path, const std::string& field) {
        if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) texture(v[i], path, field + "[" + std::to_string(i) + "]");
            return;
        }
        if (!v.is_string()) return;
        const std::string name = v.get<std::string>();
        // A name that loaded before is skipped. One that failed is tried again, so that every
        // place naming it gets its own line.
        if (!seen_.insert(name).second && !failed_.count(name)) return;
        std::string error;
        if (!textureLoads(name, error)) {
            failed_.insert(name);
            report(path, field, error);
        }
    }

    void report(const std::string& path, const std::string& field, const std::string& what) {
        problems.push_back(file_ + ": " + (path.empty() ? "" : path + ": ") + field + ": " + what);
    }

    std::string file_;
    std::set<std::string> seen_, failed_;
};

}  // namespace

std::vector<std::string> sceneAssetProblems(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, a syntax error or a file that cannot be opened gives a discarded value,
    // which ends in an empty list below.
    const Json scene = Json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.is_object()) return {};
    AssetCheck check(file.string());
    check.scene(scene);
    return check.problems;
}
