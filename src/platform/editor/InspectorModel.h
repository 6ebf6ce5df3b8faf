// What the designers' inspector shows and changes, free of any drawing: the scene tree, each
// object's components and their fields as text, live changes validated as the scene loader
// validates them, and the changes kept until they are saved into the scene file.
#pragma once
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Handles.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Component;
class Engine;
class SceneObject;

// One object of the tree, in depth-first order from the roots.
struct InspectorNode {
    ObjectRef object;
    std::string name;
    std::string path;
    int depth = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool isTemplate = false;
    bool hasChildren = false;
};

struct InspectorField {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool isArray = false;
    // Values (numbers, flags, texts, vectors, colours, records and lists of them) can be
    // changed here; references, curves, bindings, materials and textures are only shown.
    bool editable = false;
    std::string text;
};

struct InspectorComponent {
    ComponentRef component;
    std::string kind;
    bool enabled = true;
    std::vector<InspectorField> fields;
};

class InspectorModel {
public:
    static std::vector<InspectorNode> tree(const Engine& engine);
    static std::vector<InspectorComponent> components(const SceneObject& object);
    static bool editable(FieldKind kind);

    // The field's value as text: a single text as it is, other values as the scene file writes
    // them (3, 0.5, true, [1, 2, 3]), references by the path of what they name. Nothing for a
    // field the component's kind does not have.
    static std::optional<std::string> fieldText(Component& component, std::string_view field);

    // Changes a field of a live component at once. `json` is the value as a scene file writes
    // it; `text` is the same except that a single text is taken as typed. The value is checked
    // as the scene loader checks it (type, range, lengths, the kind's own checks): on a
    // problem nothing changes and the answer is the problem, else it is empty.
    std::string setFromJson(Component& component, std::string_view field, const std::string& json);
    std::string setFromText(Component& component, std::string_view field, const std::string& text);

    // The changes not yet saved, as "object path: Kind.field".
    std::vector<std::string> pending() const;
    bool hasPending() const { return !changes_.empty(); }
    // Drops the changes whose component is gone or belongs to another scene than the
    // engine's (its scene loaded again, or another one did).
    void prune(const Engine& engine);
    // Writes the changed fields of the engine's scene into `file`, which the scene was loaded
    // from; the rest of the file stays as it was. Objects made while playing have no place in
    // the file and are reported, not written. False, with the problems in `messages` and the
    // file untouched, when it cannot be written; true, with what was saved, otherwise.
    bool save(const Engine& engine, const std::filesystem::path& file, std::vector<std::string>& messages);

private:
    struct Change {
        ComponentRef component;
        std::string scene;
        std::string field;
        std::string label;
    };
    void remember(Component& component, std::string_view field);
    std::vector<Change> changes_;
};
