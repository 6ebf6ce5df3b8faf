// Rewrites stored fields of components in a scene file (designer tools: the GPS bake, the
// inspector's save), writing the file back whole and atomically, with nothing else in it changed,
// in the layout the scene generators write (arrays of numbers on one line; the file's "format"
// kept as it was).
#pragma once
#include "platform/core/Component.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct FieldDesc;

// Loads `file` with the stored values of `kind.field` left out, calls `regenerate` on every
// component of that kind (scene objects and templates, in file order), and writes the values
// the components then hold back into the file: the rest of the file keeps its content and key
// order. The file is replaced through a temporary file beside it and a rename, so it is either
// the old file or the new one. Returns the number of components rewritten, or -1 with every
// problem in `errors` and the file untouched (unreadable JSON, a refused scene, or a
// `regenerate` that reports problems).
int regenerateSceneField(const std::filesystem::path& file, const std::string& kind, const std::string& field,
                         const std::function<bool(Component&, std::vector<std::string>& problems)>& regenerate,
                         std::vector<std::string>& errors);

// The value a component holds in one of its value fields (numbers, flags, texts, vectors,
// colours, records, and lists of them) as JSON text, the way a scene file writes it; empty for
// references, curves, bindings, materials and textures, which a scene file names instead.
std::string sceneFieldJson(const FieldDesc& field, Component& component);

// One field of a live component to write back where its object came from: the object's id in
// the scene file and the component's place among the object's components there.
struct SceneFieldEdit {
    std::string objectId;
    size_t componentIndex = 0;
    Component* component = nullptr;
    std::string field;
};
// Writes the values that live components now hold in the given value fields into `file`,
// leaving the rest of the file as it was (content and key order). The new text is loaded
// as a scene first, and the file is replaced only when it loads, through a temporary file and
// a rename. False, with every problem in `errors` and the file untouched, when any edit names
// an object or component the file does not hold, a field that is not a value, or the result
// would be refused.
bool writeSceneFields(const std::filesystem::path& file, const std::vector<SceneFieldEdit>& edits, std::vector<std::string>& errors);
