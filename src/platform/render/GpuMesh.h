// Meshes on the GPU: each part of a MeshData as a vertex array (position, normal, uv) with
// its indices, and the per-instance attributes (model matrix, colour, surface) that every
// draw of the renderer feeds from one instance buffer. MeshCache keeps them by name.
#pragma once
#include "platform/render/MeshLibrary.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// What one instance carries: its model matrix, its material colour, and its surface
// (metallic, smoothness, receives shadows, unlit).
struct InstanceData {
    Mat4 model{1};
    Vec4 color{1};
    Vec4 surface{0};
};

struct GpuPart {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    Vec4 baseColor{1};
};

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    const std::vector<GpuPart>& parts() const { return parts_; }
    // Its place in the order the cache loaded meshes in: draws are grouped by it, so that the
    // order they go in (and which of two surfaces at the same depth shows) is the same in every
    // run, wherever the meshes happen to lie in memory.
    size_t order() const { return order_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }

    // Points the instance attributes of the bound vertex array at `buffer` from byte `offset`.
    static void bindInstances(unsigned buffer, size_t offset);

private:
    friend class MeshCache;
    std::vector<GpuPart> parts_;
    Vec3 boundsMin_, boundsMax_;
    size_t order_ = 0;
};

class MeshCache {
public:
    // The mesh of that name; one that does not load is logged once and drawn as the
    // magenta cube, so a missing model is plain to see, or as nothing when its file is there
    // but broken.
    const GpuMesh& get(const std::string& name);
    bool failed(const std::string& name) const { return failed_.count(name) > 0; }

private:
    const GpuMesh& keep(const std::string& name, std::unique_ptr<GpuMesh> mesh);
    std::map<std::string, std::unique_ptr<GpuMesh>> meshes_;
    std::map<std::string, bool> failed_;
};
