// The files a scene's looks need: every mesh renderer's model (or built-in shape) and every
// texture the scene names, in its materials or in a component's texture field. `vilarejo
// check` refuses a scene whose model or texture is missing or does not read; loading a scene
// to play does not (a model that does not load draws as a stand-in).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

// One `file: object path: field: what is wrong` line for each mesh or texture of the scene
// file that does not load; empty when every one does (or the file is no scene: reading it
// reports that).
std::vector<std::string> sceneAssetProblems(const std::filesystem::path& file);
