// A scene's materials: checked as the file gives them, and made anew for each build.
#include "platform/sceneio/SceneDocument.h"

// Checks a scene's "materials" block, turns it into Material objects, and resolves references to
// components. validateMaterials also fills materialNames, which the check of Material fields looks
// names up in, so it has to run before components are validated. makeMaterials reads the same JSON
// again and returns one new Material per name on each call. resolveComponent answers with indices
// into objects and that object's kinds, so it needs the objects collected first. Texture names go
// through plainName, which accepts "ui/icon.png" but refuses "../icon.png" and "/icon.png".
bool SceneDocument::plainName(const std::string& n) {
    if (n.empty() || n.size() > 128 || n.find("..") != std::string::npos || n.front() == '/') return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '/' || c == '.')) return false;
    return true;
}

void SceneDocument::validateMaterials(const Json& m) {
    if (!m.is_object()) {
        error("", "materials", "must be an object of materials by name");
        return;
    }
    for (auto it = m.begin(); it != m.end(); ++it) {
        const std::string where = "materials." + it.key();
        // The name is recorded before the material's shape is checked, so a faulty material is
        // reported here and not a second time by the fields that name it.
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

// Tests each shape again instead of relying on validateMaterials, because validateComponent calls
// this while the scene may already hold material errors. A property of the wrong shape is skipped
// and the Material keeps what its constructor gave it.
std::map<std::string, MaterialRef> SceneDocument::makeMaterials() const {
    std::map<std::string, MaterialRef> out;
    if (!root.contains("materials") || !root["materials"].is_object()) return out;
    for (auto it = root["materials"].begin(); it != root["materials"].end(); ++it) {
        auto m = std::make_shared<Material>(it.key());
        const Json& j = it.value();
        // A material that is no object gets no entry in the map at all.
        if (!j.is_object()) continue;
        if (j.contains("shader") && j["shader"].is_string()) m->setShader(j["shader"].get<std::string>());
        if (j.contains("mainTexture") && j["mainTexture"].is_string())
            m->setMainTexture(std::make_shared<const Texture>(j["mainTexture"].get<std::string>()));
        if (j.contains("color")) {
            const Json& c = j["color"];
            // The size test comes before the indexing, and a missing alpha becomes opaque: [1, 0,
            // 0] is set as {1, 0, 0, 1}.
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

// Accepts a bare object id or {"object": id, "component": kind}. The second index returned is the
// position in the object's "components" array, since collect keeps kinds aligned with it. No value
// means either a reported error or an allowed null.
std::optional<std::pair<size_t, size_t>> SceneDocument::resolveComponent(const ObjectInfo& info, const FieldDesc& f, const Json& v,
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
        // A named kind must match exactly and still pass kindIsA for the field. Without a name,
        // the first component that fits wins, in file order.
        if (!wantKind.empty() && o.kinds[i] != wantKind) continue;
        if (kindIsA(o.kinds[i], f)) return std::make_pair(*obj, i);
    }
    error(info.path, where,
          "refers to " + o.path + ", which has no " + (wantKind.empty() ? f.componentKind : wantKind) +
              (wantKind.empty() ? "" : " that is a " + f.componentKind));
    return std::nullopt;
}
