// Regenerates one stored field of a component kind in a scene file (a designer tool: the GPS
// bake), writing the file back whole and atomically, with nothing else in it changed.
#pragma once
#include "platform/core/Component.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
