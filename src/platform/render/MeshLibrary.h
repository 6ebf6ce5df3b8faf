// The game's meshes on the CPU side, by name: the built-in shapes (cube, sphere, plane,
// cylinder, capsule, quad) and glTF 2.0 models, NAME being assets/models/NAME.glb (or
// NAME.gltf) under the data folder, read once and shared. Also the checks that say whether a mesh or
// a texture name loads, for `vilarejo check` and the renderer. No GL here: headless runs
// and tools use it too.
#pragma once
#include "platform/core/Math.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// One primitive of a mesh: triangles with one base colour. A mesh renderer's material i
// draws part i (the first material draws the parts beyond the list).
struct MeshPart {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // three per triangle, cross(b - a, c - a) pointing outwards
    Color baseColor{1, 1, 1, 1};    // multiplies the material's colour
};

// A whole mesh, its node transforms applied: positions are in the mesh's own space (X right,
// Y up, Z forward, as the engine's objects).
struct MeshData {
    std::string name;
    std::vector<MeshPart> parts;
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};
};

class MeshLibrary {
public:
    static MeshLibrary& global();

    // cube (1 m), sphere (1 m across), plane (1 m square facing up), cylinder and capsule
    // (1 m across, 2 m tall), quad (1 m square facing -Z, towards a camera looking along +Z).
    static bool isBuiltin(const std::string& name);
    // Letters, digits, '-', '_' and '/' between them (no leading '/', no ".."): the file
    // stays inside its folder.
    static bool isPlainName(const std::string& name);

    // The mesh, or null with `error` naming the file and what is wrong. A name that failed
    // once fails again from the cache, without reading the file again.
    std::shared_ptr<const MeshData> find(const std::string& name, std::string& error);
    // Whether `name` failed on a model file that is there but is not a model the game draws
    // (damaged, hostile, too large), rather than on a missing file or a bad name.
    bool isBroken(const std::string& name) const { return broken_.count(name) > 0; }
    // Whether a mesh renderer naming `name` draws its mesh (a built-in shape, or a model that
    // reads); false with the file and the fault in `error`.
    static bool canLoad(const std::string& name, std::string& error);

    // The data folder holding assets/ (defaultDataFolder() until set). Setting it
    // forgets every model read from the old one.
    const std::filesystem::path& dataRoot() const { return root_; }
    void setDataRoot(std::filesystem::path root);
    // assets/models/NAME.glb, or NAME.gltf when only that one is there.
    std::filesystem::path modelFile(const std::string& name) const;
    std::filesystem::path textureFile(const std::string& name) const { return root_ / "assets" / "textures" / (name + ".png"); }

private:
    MeshLibrary();
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const MeshData>> meshes_;
    std::map<std::string, std::string> failures_;
    std::set<std::string> broken_;
};

// MeshLibrary::canLoad, as a free function.
bool meshLoads(const std::string& name, std::string& error);
// Whether assets/textures/NAME.png reads as an image; false with the file and the fault.
bool textureLoads(const std::string& name, std::string& error);

// A decoded image: 8-bit RGBA rows, the first row the top of the picture.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};
// Reads assets/textures/NAME.png; false with the file and the fault in `error`.
bool readTexture(const std::string& name, ImageData& out, std::string& error);
// Builds a built-in shape (an unknown name gives an empty mesh).
MeshData builtinMesh(const std::string& name);
