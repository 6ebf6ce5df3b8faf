// Writes scenes of one component kind by the thousand from the registry's descriptions.
#include "support/ManyComponents.h"

#include "platform/core/Component.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace {

struct Writer {
    // Helper objects, one per kind a component field needs, by kind; their text.
    std::map<std::string, std::string> helperOf;
    std::vector<std::string> helpers;

    // A registered kind whose components a component field accepts.
    static const ComponentTypeBase* kindFor(const FieldDesc& f) {
        for (const auto& t : ComponentRegistry::global().types()) {
            const std::unique_ptr<Component> sample = t->create();
            if (f.isA && f.isA(sample.get())) return t.get();
        }
        return nullptr;
    }

    // The id of a helper object carrying one component of `type`.
    std::string helper(const ComponentTypeBase& type) {
        if (auto it = helperOf.find(type.kind()); it != helperOf.end()) return it->second;
        const std::string id = "helper-" + type.kind();
        helperOf[type.kind()] = id;
        const std::string component = componentText(type);
        helpers.push_back(R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [)" + component + "]}");
        return id;
    }

    std::string value(const FieldDesc& f) {
        switch (f.kind) {
            case FieldKind::Int:
            case FieldKind::Float:
                return "1";
            case FieldKind::Bool:
                return "false";
            case FieldKind::String:
                return "\"" + f.name + "\"";  // keys that must differ from each other do
            case FieldKind::Vec3:
                return "[0, 0, 0]";
            case FieldKind::Color:
                return "[1, 1, 1]";
            case FieldKind::Curve:
                return "[[0, 0], [1, 1]]";
            case FieldKind::Object:
                // A spawner's template is a traffic vehicle.
                return f.name == "vehiclePrefab" ? R"("vehicle")" : R"("target")";
            case FieldKind::Component: {
                const ComponentTypeBase* t = kindFor(f);
                return t ? "\"" + helper(*t) + "\"" : R"("target")";
            }
            case FieldKind::Binding:
                return R"({"target": "many", "call": "none.none"})";
            case FieldKind::Material:
                return R"("plain")";
            case FieldKind::Texture:
                return R"("white")";
            case FieldKind::Record: {
                std::string r = "{";
                for (const FieldDesc& field : f.recordFields) {
                    if (field.optional) continue;
                    r += std::string(r.size() > 1 ? ", " : "") + "\"" + field.name + "\": " + valueOrArray(field);
                }
                return r + "}";
            }
        }
        return "null";
    }

    std::string valueOrArray(const FieldDesc& f) {
        if (!f.isArray) return value(f);
        // Three entries at least: lists that are paged through need a second, a mesh's indices
        // whole triangles.
        std::string a = "[";
        for (size_t i = 0; i < std::max<size_t>(f.minLength, 3); ++i) a += (i ? ", " : "") + value(f);
        return a + "]";
    }

    // One component of the kind with its required fields.
    std::string componentText(const ComponentTypeBase& type) {
        std::string c = R"({"kind": ")" + type.kind() + "\"";
        for (const FieldDesc& f : type.fields())
            if (!f.optional) c += ", \"" + f.name + "\": " + valueOrArray(f);
        return c + "}";
    }
};

}  // namespace

std::string manyComponentsScene(const ComponentTypeBase& type, int count) {
    Writer w;
    std::string one = w.componentText(type);
    // Colliders stand 2 m apart in rows of 300, as copies placed in a scene would.
    const FieldDesc* center = type.findField("center");
    const bool spread = center && center->kind == FieldKind::Vec3 && !center->isArray;
    if (spread) one.pop_back();
    std::string list;
    list.reserve(size_t(count) * (one.size() + 40));
    for (int i = 0; i < count; ++i) {
        if (i) list += ", ";
        list += one;
        if (spread) list += R"(, "center": [)" + std::to_string(i % 300 * 2) + ", 0, " + std::to_string(i / 300 * 2) + "]}";
    }
    // Kinds that sit below a component of another kind.
    static const std::map<std::string, std::string> parentKind = {{"AIInstantiate", "AIController"}};
    std::string objects = R"({"id": "many", "name": "Many", "components": [)" + list + "]}";
    if (auto it = parentKind.find(type.kind()); it != parentKind.end())
        if (const ComponentTypeBase* parent = ComponentRegistry::global().find(it->second))
            objects =
                R"({"id": "parent", "name": "Parent", "components": [)" + w.componentText(*parent) + R"(], "children": [)" + objects + "]}";
    // What object fields name: tagged as the traffic's templates must be.
    objects += R"(, {"id": "target", "name": "Target", "tag": "AI"})";
    std::string vehicle;
    if (const ComponentTypeBase* v = ComponentRegistry::global().find("AIVehicle"))
        vehicle = R"({"id": "vehicle", "name": "Vehicle", "tag": "AI", "components": [)" + w.componentText(*v) + "]}";
    for (const std::string& h : w.helpers) objects += ", " + h;
    return R"({"scene": "many", "materials": {"plain": {"shader": "Standard", "color": [1, 1, 1, 1]}}, "objects": [)" + objects +
           R"(], "templates": [)" + vehicle + "]}";
}
