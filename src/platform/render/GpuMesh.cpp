// Vertex arrays and buffers for meshes, and the shared instance attribute layout.
#include "platform/render/GpuMesh.h"

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"

#include <cstddef>

// Copies each mesh part into GL buffers under its own vertex array, and keeps finished meshes by
// name. The constructor fixes the per-vertex layout but only enables the per-instance attributes;
// bindInstances has to point them at a buffer, with the part's vertex array bound, before a draw.
// MeshCache builds a mesh on its first request and owns it from then on. Building and destroying
// both need the GL context current.
GpuMesh::GpuMesh(const MeshData& data) : boundsMin_(data.boundsMin), boundsMax_(data.boundsMax) {
    for (const MeshPart& p : data.parts) {
        GpuPart g;
        g.baseColor = Vec4(p.baseColor.r, p.baseColor.g, p.baseColor.b, p.baseColor.a);
        g.indexCount = int(p.indices.size());
        std::vector<float> vertices;
        vertices.reserve(p.positions.size() * 8);
        for (size_t i = 0; i < p.positions.size(); ++i) {
            // Missing normals or uvs do not shift the layout: each vertex still gets eight floats,
            // with an upward normal and a zero uv.
            const Vec3 n = i < p.normals.size() ? p.normals[i] : Vec3(0, 1, 0);
            const Vec2 uv = i < p.uvs.size() ? p.uvs[i] : Vec2(0);
            vertices.insert(vertices.end(), {p.positions[i].x, p.positions[i].y, p.positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
        }
        glGenVertexArrays(1, &g.vertexArray);
        glBindVertexArray(g.vertexArray);
        glGenBuffers(1, &g.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        // A vertex is 32 bytes: position at byte 0, normal at 12, uv at 24.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
        glGenBuffers(1, &g.indexBuffer);
        // The vertex array records this index buffer binding, so it must be bound before the
        // buffer is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(p.indices.size() * sizeof(uint32_t)), p.indices.data(), GL_STATIC_DRAW);
        // Divisor 1 steps these six attributes once per instance instead of once per vertex.
        for (GLuint a = 3; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        parts_.push_back(g);
    }
}

GpuMesh::~GpuMesh() {
    for (GpuPart& g : parts_) {
        glDeleteVertexArrays(1, &g.vertexArray);
        glDeleteBuffers(1, &g.vertexBuffer);
        glDeleteBuffers(1, &g.indexBuffer);
    }
}

// Each pointer call records the buffer bound at that moment, so the bind comes first. A matrix
// takes four attributes, one a column: from `offset`, the columns start at bytes 0, 16, 32 and 48,
// the colour at 64 and the surface at 80.
void GpuMesh::bindInstances(unsigned buffer, size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    constexpr GLsizei stride = sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(InstanceData, model) + c * sizeof(Vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset + offsetof(InstanceData, surface)));
}

const GpuMesh& MeshCache::get(const std::string& name) {
    // Failed names are stored as well, so a repeat request ends here and neither loads nor logs
    // again.
    if (auto it = meshes_.find(name); it != meshes_.end()) return *it->second;
    std::string error;
    auto data = MeshLibrary::global().find(name, error);
    if (!data && MeshLibrary::global().isBroken(name)) {
        // A file that is there but is no model the game draws (damaged, or made to hurt):
        // nothing of it is drawn.
        logWarning("The mesh " + name + " is not drawn: " + error);
        failed_[name] = true;
        return keep(name, std::make_unique<GpuMesh>(MeshData{}));
    }
    if (!data) {
        logWarning("The mesh " + name + " is drawn as a magenta cube: " + error);
        failed_[name] = true;
        MeshData cube = builtinMesh("cube");
        cube.parts[0].baseColor = {1, 0, 1, 1};
        return keep(name, std::make_unique<GpuMesh>(cube));
    }
    return keep(name, std::make_unique<GpuMesh>(*data));
}

const GpuMesh& MeshCache::keep(const std::string& name, std::unique_ptr<GpuMesh> mesh) {
    // Taken before the insertion, so the first mesh gets 0 and the next 1. The map holds pointers,
    // so references given out stay valid as it grows.
    mesh->order_ = meshes_.size();
    return *meshes_.emplace(name, std::move(mesh)).first->second;
}
