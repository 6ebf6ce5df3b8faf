// Built-in shapes, glTF binary models read with tinygltf, and PNG textures read with stb_image.
#include "platform/render/MeshLibrary.h"

#include "platform/services/DataFolder.h"

#include <stb_image.h>
#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace fs = std::filesystem;

namespace {

// Turns a mesh name into triangles and a texture name into RGBA pixels. MeshLibrary::find is the
// way in for meshes: it answers from its records of earlier successes and failures, and otherwise
// builds a shape in code or calls loadModel. That reads the file whole, checks its size and JSON
// before tinygltf sees them, then walks the nodes and writes their transforms into the vertices,
// with one Budget shared by the whole walk. Helpers return false and put the reason in a string,
// to which their callers may add the file or kind.
constexpr uintmax_t MaxModelBytes = 64u << 20;
// Both byte limits also keep the casts to int and unsigned exact where sizes are handed to
// stb_image and tinygltf.
constexpr uintmax_t MaxTextureBytes = 32u << 20;
constexpr int MaxTextureSide = 8192;
constexpr int MaxNodeDepth = 64;
// What one model may hold once its nodes are followed: a node named twice is two copies of
// its subtree, so a small file can ask for an unbounded mesh. Far above the game's own models
// (the largest has a few thousand vertices).
constexpr size_t MaxNodeVisits = 1 << 16;
constexpr size_t MaxParts = 4096;
constexpr size_t MaxVertices = 1 << 21;
// 3 << 21 is 6,291,456 indices, or 2,097,152 triangles: as many triangles as MaxVertices allows
// vertices.
constexpr size_t MaxIndices = 3 << 21;
// The JSON handed to the glTF library: how deep it nests and how many values it holds (the
// library builds a large record for every object it holds, so 64 MiB of "{}," would be
// gigabytes).
constexpr int MaxJsonDepth = 64;
constexpr size_t MaxJsonValues = 1 << 20;
constexpr float Pi = 3.14159265358979f;

// The whole of a regular file of at most `limit` bytes; false with the fault in `why`. A FIFO
// or a device is refused without waiting on it.
bool readWholeFile(const fs::path& file, uintmax_t limit, std::vector<unsigned char>& out, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The wording is part of the contract: loadModel and readTexture compare the reason with "no
    // such file", and readModelFile looks for one that begins with "larger".
    if (fd < 0) return why = errno == ENOENT ? "no such file" : std::string("cannot be opened (") + std::strerror(errno) + ")", false;
    // The size and kind are taken from the open descriptor, not the path, so they describe the
    // very file that is read below.
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        why = "cannot be read";
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file", ok = false;
    else if (uintmax_t(st.st_size) > limit)
        why = "larger than " + std::to_string(limit >> 20) + " MiB", ok = false;
    if (ok) {
        out.resize(size_t(st.st_size));
        size_t got = 0;
        // read() may deliver less than was asked, so it is repeated until the buffer is full. A
        // signal (EINTR) only means trying again; 0 means the file became shorter after fstat,
        // which the comparison below turns into a failure.
        while (got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got != out.size()) why = "cannot be read whole", ok = false;
    }
    ::close(fd);
    return ok;
}

// Whether `count` elements of `element` bytes, `stride` apart from byte `offset`, lie within
// `length` bytes; every step checked so that no product or sum can wrap.
bool spanFits(uint64_t offset, uint64_t count, uint64_t stride, uint64_t element, uint64_t length) {
    if (offset > length) return false;
    if (count == 0) return true;
    // With the offset already known to be at most `length`, the subtraction cannot wrap. This line
    // in turn keeps the numerator below from wrapping and its divisor from being 0.
    if (element > length - offset || stride == 0) return false;
    // The last element needs only its own bytes, not a full stride. Three 12-byte elements 16
    // apart fit in 44 bytes: (44 - 12) / 16 is 2, which covers count - 1. In 43 bytes the quotient
    // is 1 and they do not fit.
    return count - 1 <= (length - offset - element) / stride;
}

// Each triangle turned so that cross(b - a, c - a) agrees with its vertices' normals: the
// shapes below are written for their positions and normals, and this settles their winding.
void orient(MeshPart& p) {
    for (size_t t = 0; t + 2 < p.indices.size(); t += 3) {
        const uint32_t a = p.indices[t], b = p.indices[t + 1], c = p.indices[t + 2];
        const Vec3 face = glm::cross(p.positions[b] - p.positions[a], p.positions[c] - p.positions[a]);
        // Swapping two corners reverses the winding. A triangle with no area, as at a sphere's
        // pole, gives 0 and stays as it is.
        if (glm::dot(face, p.normals[a] + p.normals[b] + p.normals[c]) < 0) std::swap(p.indices[t + 1], p.indices[t + 2]);
    }
}

// `u` and `v` are half edges, reaching from the centre to the sides. Each quad gets four vertices
// of its own, so neighbouring cube faces keep separate normals and a hard edge.
void addQuad(MeshPart& p, const Vec3& centre, const Vec3& u, const Vec3& v, const Vec3& normal) {
    const auto base = uint32_t(p.positions.size());
    const Vec3 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        p.positions.push_back(corners[i]);
        p.normals.push_back(normal);
        p.uvs.push_back(uvs[i]);
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2. For the second quad of a part,
    // `base` is 4 and the indices are 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) p.indices.push_back(base + i);
}

// A surface turned about Y from a profile of (radius, height) points with their normals
// (radial, vertical).
struct ProfilePoint {
    float radius, y, normalRadial, normalY;
};
// Sweeps the profile into rings of vertices and joins neighbouring rings with two triangles per
// cell. The profile needs at least two points, because the texture's v divides by its size less
// one.
void addRevolution(MeshPart& p, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = uint32_t(p.positions.size());
    // Each ring holds segments + 1 vertices: the last repeats the first one's place with u = 1, so
    // the texture does not run backwards across the closing cell.
    for (size_t i = 0; i < profile.size(); ++i)
        for (int j = 0; j <= segments; ++j) {
            const float a = 2 * Pi * float(j) / float(segments);
            const ProfilePoint& q = profile[i];
            p.positions.emplace_back(q.radius * std::cos(a), q.y, q.radius * std::sin(a));
            p.normals.push_back(glm::normalize(Vec3(q.normalRadial * std::cos(a), q.normalY, q.normalRadial * std::sin(a))));
            p.uvs.emplace_back(float(j) / float(segments), float(i) / float(profile.size() - 1));
        }
    const auto ring = uint32_t(segments + 1);
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t j = 0; j < uint32_t(segments); ++j) {
            // `a` and `b` are neighbours on one ring, `c` and `d` the same two on the next. With
            // 24 segments a ring is 25 long, so i = 1, j = 2 gives base + 27, 28, 52 and 53.
            const uint32_t a = base + i * ring + j, b = a + 1, c = a + ring, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d}) p.indices.push_back(k);
        }
}

// The rim gets vertices of its own even where a cylinder's side already has some at the same
// place: those have radial normals, while a flat end needs vertical ones.
void addDisc(MeshPart& p, float y, float radius, float normalY, int segments) {
    const auto centre = uint32_t(p.positions.size());
    p.positions.emplace_back(0, y, 0);
    p.normals.emplace_back(0, normalY, 0);
    p.uvs.emplace_back(0.5f, 0.5f);
    for (int j = 0; j <= segments; ++j) {
        const float a = 2 * Pi * float(j) / float(segments);
        p.positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
        p.normals.emplace_back(0, normalY, 0);
        p.uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    }
    // The largest index, centre + 1 + segments, is the repeated rim vertex, so the last triangle
    // closes the disc without wrapping round.
    for (uint32_t j = 0; j < uint32_t(segments); ++j)
        for (uint32_t k : {centre, centre + 1 + j, centre + 2 + j}) p.indices.push_back(k);
}

// The arc of a hemisphere of `radius` centred at height `y`, from its rim to its pole
// (`up` the top one), as profile points.
std::vector<ProfilePoint> hemisphere(float y, float radius, bool up, int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        // Both halves run from their higher end to their lower one: with `up` the first point is
        // the pole (t = Pi / 2) and the last the rim, without it the first is the rim (t = 0).
        const float t = (Pi / 2) * float(up ? rings - i : i) / float(rings);  // 0 at the rim
        const float s = up ? 1.0f : -1.0f;
        out.push_back({radius * std::cos(t), y + s * radius * std::sin(t), std::cos(t), s * std::sin(t)});
    }
    return out;
}

// The box covers the vertices of all parts, so it has to be computed after the last part is added.
// The first vertex seeds both corners; a mesh without vertices keeps the bounds it had.
void computeBounds(MeshData& m) {
    bool first = true;
    for (const MeshPart& p : m.parts)
        for (const Vec3& v : p.positions) {
            m.boundsMin = first ? v : glm::min(m.boundsMin, v);
            m.boundsMax = first ? v : glm::max(m.boundsMax, v);
            first = false;
        }
}

// Smooth normals from the triangles, for a model that carries none.
void computeNormals(MeshPart& p) {
    p.normals.assign(p.positions.size(), Vec3(0));
    for (size_t t = 0; t + 2 < p.indices.size(); t += 3) {
        const uint32_t a = p.indices[t], b = p.indices[t + 1], c = p.indices[t + 2];
        // Left unnormalised on purpose of the sum: the length of this cross product is twice the
        // triangle's area, so large triangles weigh more in a shared vertex's normal.
        const Vec3 n = glm::cross(p.positions[b] - p.positions[a], p.positions[c] - p.positions[a]);
        p.normals[a] += n;
        p.normals[b] += n;
        p.normals[c] += n;
    }
    // A vertex that no triangle uses, or whose triangles cancel out, has a zero sum that cannot be
    // normalised; it gets straight up instead.
    for (Vec3& n : p.normals) n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
}

// ---- glTF ----

// Reads `count` elements of `comps` floats from an accessor, checking every offset against
// its buffer, so a malformed file is an error rather than a read past the end.
bool readFloats(const tinygltf::Model& model, int index, int comps, std::vector<float>& out, std::string& why) {
    if (index < 0 || size_t(index) >= model.accessors.size()) return why = "an accessor that does not exist", false;
    const tinygltf::Accessor& a = model.accessors[size_t(index)];
    const int type = comps == 2 ? TINYGLTF_TYPE_VEC2 : comps == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4;
    // Only float data is read. Texture coordinates stored as normalised integers, which glTF also
    // permits, are refused here.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a.type != type)
        return why = "accessor " + std::to_string(index) + " is not " + std::to_string(comps) + " floats", false;
    if (a.bufferView < 0 || size_t(a.bufferView) >= model.bufferViews.size())
        return why = "accessor " + std::to_string(index) + " has no buffer view", false;
    const tinygltf::BufferView& v = model.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= model.buffers.size()) return why = "a buffer view without a buffer", false;
    const std::vector<unsigned char>& data = model.buffers[size_t(v.buffer)].data;
    const size_t element = sizeof(float) * size_t(comps);
    // A byteStride of 0 means tightly packed. Otherwise attributes may be interleaved: a position
    // inside a 32-byte vertex has an element of 12 and a stride of 32.
    const size_t stride = v.byteStride ? v.byteStride : element;
    // Two nested checks: the view must lie within its buffer, then the accessor's elements within
    // the view. They come before the resize, so a made-up count is refused before any memory is
    // taken for it.
    if (!spanFits(v.byteOffset, 1, 1, v.byteLength, data.size()) || stride < element ||
        !spanFits(a.byteOffset, a.count, stride, element, v.byteLength))
        return why = "accessor " + std::to_string(index) + " runs past its buffer", false;
    const size_t begin = v.byteOffset + a.byteOffset;
    out.resize(a.count * size_t(comps));
    // Copied bytewise because the file's offsets need not be aligned for floats.
    for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * size_t(comps)], &data[begin + i * stride], element);
    return true;
}

// Widens 8, 16 or 32-bit indices to 32 bits. `vertexCount` is the number of positions already read
// for the same primitive, so those have to be read first.
bool readIndices(const tinygltf::Model& model, int index, size_t vertexCount, std::vector<uint32_t>& out, std::string& why) {
    if (index < 0) {  // no indices: the vertices in order
        out.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) out[i] = uint32_t(i);
        return true;
    }
    if (size_t(index) >= model.accessors.size()) return why = "an index accessor that does not exist", false;
    const tinygltf::Accessor& a = model.accessors[size_t(index)];
    size_t size = 0;
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            size = 1;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            size = 2;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            size = 4;
            break;
        default:
            return why = "indices that are not unsigned integers", false;
    }
    if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 || size_t(a.bufferView) >= model.bufferViews.size())
        return why = "indices without a buffer view", false;
    const tinygltf::BufferView& v = model.bufferViews[size_t(a.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= model.buffers.size()) return why = "a buffer view without a buffer", false;
    const std::vector<unsigned char>& data = model.buffers[size_t(v.buffer)].data;
    const size_t stride = v.byteStride ? v.byteStride : size;
    if (!spanFits(v.byteOffset, 1, 1, v.byteLength, data.size()) || stride < size ||
        !spanFits(a.byteOffset, a.count, stride, size, v.byteLength))
        return why = "indices run past their buffer", false;
    out.resize(a.count);
    const unsigned char* p = &data[v.byteOffset + a.byteOffset];
    for (size_t i = 0; i < a.count; ++i, p += stride) {
        uint32_t k = 0;
        if (size == 1)
            k = *p;
        else if (size == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            k = s;
        } else
            std::memcpy(&k, p, 4);
        // Later steps such as computeNormals index the positions with these values and check
        // nothing themselves, so one bad index fails the whole model here.
        if (k >= vertexCount) return why = "an index past the vertices", false;
        out[i] = k;
    }
    return true;
}

Mat4 nodeMatrix(const tinygltf::Node& n) {
    // A full matrix takes the place of the separate translation, rotation and scale. glTF and glm
    // both store columns first, so the 16 numbers are copied in order.
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[size_t(i)]);
        return m;
    }
    // Each step multiplies on the right, giving T * R * S: a point is scaled first, then rotated,
    // then moved. Another order would let the scale stretch the translation.
    Mat4 m(1);
    if (n.translation.size() == 3) m = glm::translate(m, Vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
    // glTF stores a quaternion as x, y, z, w while this constructor takes w first, hence index 3
    // in front.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::normalize(Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]))));
    if (n.scale.size() == 3) m = glm::scale(m, Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
    return m;
}

// What a model has taken so far of what one model may hold.
struct Budget {
    // One of these is passed by reference through the whole walk, so the totals cover every copy
    // of a node or mesh and not just one branch.
    size_t nodeVisits = 0, parts = 0, vertices = 0, indices = 0;
};

// Reads one primitive's attributes, moves them into model space by `world` and appends them as a
// part. Nothing is appended before every check has passed. A kind that is not drawn returns true,
// so it does not fail the model.
bool addPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Mat4& world, MeshData& out, Budget& budget,
                  std::string& why) {
    // A mode of -1 is one the file left out, which glTF defines as triangles. Strips and fans are
    // passed over like points and lines.
    if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines are not drawn
    const auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return why = "a primitive without positions", false;
    if (++budget.parts > MaxParts) return why = "more than " + std::to_string(MaxParts) + " parts once its nodes are followed", false;
    std::vector<float> positions, normals, uvs;
    if (!readFloats(model, pos->second, 3, positions, why)) return false;
    MeshPart part;
    const size_t n = positions.size() / 3;
    // The sum is made inside the condition and stays in the budget, so a mesh placed by ten nodes
    // counts ten times.
    if ((budget.vertices += n) > MaxVertices)
        return why = "more than " + std::to_string(MaxVertices) + " vertices once its nodes are followed", false;
    if (!readIndices(model, prim.indices, n, part.indices, why)) return false;
    if ((budget.indices += part.indices.size()) > MaxIndices)
        return why = "more than " + std::to_string(MaxIndices) + " indices once its nodes are followed", false;
    // Drops an incomplete last triangle: 8 indices become 6.
    part.indices.resize(part.indices.size() / 3 * 3);
    // The inverse transpose keeps normals square to their surface under uneven scaling. With x
    // scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised; the plain
    // matrix would tilt it the wrong way.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    for (size_t i = 0; i < n; ++i)
        part.positions.push_back(Vec3(world * Vec4(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2], 1)));
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
        if (!readFloats(model, it->second, 3, normals, why)) return false;
        if (normals.size() != positions.size()) return why = "normals and positions of different counts", false;
        for (size_t i = 0; i < n; ++i) {
            const Vec3 v = normalMatrix * Vec3(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]);
            part.normals.push_back(glm::length(v) > 0 ? glm::normalize(v) : Vec3(0, 1, 0));
        }
    } else {
        computeNormals(part);
    }
    if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) {
        if (!readFloats(model, it->second, 2, uvs, why)) return false;
        if (uvs.size() / 2 != n) return why = "texture coordinates and positions of different counts", false;
        for (size_t i = 0; i < n; ++i) part.uvs.emplace_back(uvs[2 * i], uvs[2 * i + 1]);
    } else {
        // Zeros keep the list as long as the positions, so every vertex has a texture coordinate.
        part.uvs.assign(n, Vec2(0));
    }
    // A mirroring transform turns the triangles inside out; turn them back.
    if (glm::determinant(glm::mat3(world)) < 0)
        for (size_t t = 0; t + 2 < part.indices.size(); t += 3) std::swap(part.indices[t + 1], part.indices[t + 2]);
    // A missing or unknown material is no error; the part then keeps its default base colour.
    // Nothing else of the material is taken.
    if (prim.material >= 0 && size_t(prim.material) < model.materials.size()) {
        const std::vector<double>& c = model.materials[size_t(prim.material)].pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4) part.baseColor = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
    }
    out.parts.push_back(std::move(part));
    return true;
}

bool addNode(const tinygltf::Model& model, int index, const Mat4& parent, int depth, MeshData& out, Budget& budget, std::string& why) {
    if (index < 0 || size_t(index) >= model.nodes.size()) return why = "a node that does not exist", false;
    // A root has depth 0, so 65 levels are followed at most. This is what ends the recursion when
    // a node is its own descendant.
    if (depth > MaxNodeDepth) return why = "nodes nested deeper than " + std::to_string(MaxNodeDepth) + " (a loop?)", false;
    // Depth alone does not bound the work: 17 levels in which each node names the next one twice
    // already make 131,071 visits.
    if (++budget.nodeVisits > MaxNodeVisits)
        return why = "more than " + std::to_string(MaxNodeVisits) + " node copies once its nodes are followed", false;
    const tinygltf::Node& node = model.nodes[size_t(index)];
    // The parent stands on the left, so a vertex goes through its own node's transform first and
    // the root's last.
    const Mat4 world = parent * nodeMatrix(node);
    if (node.mesh >= 0) {
        if (size_t(node.mesh) >= model.meshes.size()) return why = "a node with a mesh that does not exist", false;
        for (const tinygltf::Primitive& p : model.meshes[size_t(node.mesh)].primitives)
            if (!addPrimitive(model, p, world, out, budget, why)) return false;
    }
    for (int child : node.children)
        if (!addNode(model, child, world, depth + 1, out, budget, why)) return false;
    return true;
}

// A text model's buffers come from files beside it in the models folder and nowhere else:
// a uri of "../x" or "/etc/x" reads as a missing file. All it reads together stays within the
// size of one model, however many buffers name the same file.
struct ModelFolder {
    // `root` has to be in canonical form, because insideFolder compares it with canonical paths.
    // `bytesRead` grows with each buffer file that readModelFile delivers.
    fs::path root;
    uintmax_t bytesRead = 0;
};
bool insideFolder(const std::string& path, const ModelFolder& folder) {
    std::error_code ec;
    // Resolves ".." and symbolic links before comparing, also for a path whose last parts do not
    // exist.
    const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    // Compares whole path components, so a sibling such as "models2" does not count as inside
    // "models", as it would with a plain string prefix.
    const auto [end, _] = std::mismatch(folder.root.begin(), folder.root.end(), full.begin(), full.end());
    return end == folder.root.end();
}
bool modelFileExists(const std::string& path, void* folder) {
    std::error_code ec;
    return insideFolder(path, *static_cast<const ModelFolder*>(folder)) && fs::is_regular_file(path, ec);
}
bool readModelFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    ModelFolder& folder = *static_cast<ModelFolder*>(user);
    if (!insideFolder(path, folder)) return *err = "outside the models folder or missing", false;
    // Each read may take only what earlier ones left: after a buffer of 40 MiB, 24 MiB remain. No
    // read exceeds its remainder, so the subtraction cannot wrap.
    if (!readWholeFile(path, MaxModelBytes - folder.bytesRead, *out, *err)) {
        if (err->rfind("larger", 0) == 0) *err = "with the model, larger than " + std::to_string(MaxModelBytes >> 20) + " MiB";
        return false;
    }
    folder.bytesRead += out->size();
    return true;
}
// Hands the path back unchanged, so a "~" or "$" in a uri stays an ordinary character.
std::string keepPath(const std::string& path, void*) { return path; }
// The renderer takes its textures from assets/textures, so images inside a model are not
// decoded.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

// Built up by shifts, so it works at any alignment and on any byte order: the bytes 2, 0, 0, 0
// give 2.
uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The JSON chunk of a glTF binary file, its header and chunks checked against the file's size;
// false with what is wrong.
bool glbJson(const std::vector<unsigned char>& bytes, std::string_view& json, std::string& why) {
    const uint64_t size = bytes.size();
    if (size == 0) return why = "an empty file", false;
    // The 20 bytes are the 12-byte file header and the 8-byte header of the first chunk; the fixed
    // offsets read below rely on them being there.
    if (size < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) return why = "no glTF binary header", false;
    if (le32(&bytes[4]) != 2) return why = "glTF binary version " + std::to_string(le32(&bytes[4])) + ", not 2", false;
    const uint64_t length = le32(&bytes[8]), jsonLength = le32(&bytes[12]);
    // Bytes after the stated length are tolerated, a length beyond the file is not. The lower
    // bound keeps the `length - 20` below from wrapping.
    if (length < 20 || length > size)
        return why = "its header gives " + std::to_string(length) + " bytes, the file holds " + std::to_string(size), false;
    if (std::memcmp(&bytes[16], "JSON", 4) != 0 || jsonLength == 0 || jsonLength > length - 20)
        return why = "its first chunk is not JSON within the file", false;
    const uint64_t rest = length - 20 - jsonLength;
    if (rest != 0) {
        const unsigned char* bin = &bytes[20 + jsonLength];
        // The order matters: only when 8 bytes remain can the chunk's header be read. With a
        // length of 100 and 40 bytes of JSON, `rest` is 40 and the binary data may hold up to 32.
        if (rest < 8 || std::memcmp(bin + 4, "BIN\0", 4) != 0 || le32(bin) > rest - 8)
            return why = "its second chunk is not binary data within the file", false;
    }
    // The view points into `bytes` and copies nothing, so the caller has to keep that vector alive
    // and unchanged.
    json = std::string_view(reinterpret_cast<const char*>(&bytes[20]), size_t(jsonLength));
    return true;
}

// Whether JSON text stays within the nesting and the number of values the glTF library is
// given; counted over the text itself, before anything parses it.
bool jsonWithinLimits(std::string_view text, std::string& why) {
    int depth = 0;
    size_t values = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. Brackets and commas
            // inside strings are text and are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > MaxJsonDepth) return why = "its JSON nests deeper than " + std::to_string(MaxJsonDepth), false;
            ++values;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',') {
            // Counting containers and commas comes at most one short of the real number in
            // well-formed JSON: [1,2,3] counts 3 and holds four values with the array itself.
            ++values;
        }
        if (values > MaxJsonValues) return why = "its JSON holds more than " + std::to_string(MaxJsonValues) + " values", false;
    }
    return true;
}

bool loadModel(const fs::path& file, MeshData& out, std::string& why, bool& present) {
    std::vector<unsigned char> bytes;
    present = true;
    if (!readWholeFile(file, MaxModelBytes, bytes, why)) {
        // `present` separates a file that does not exist from one that is there but faulty; find
        // records only the latter in broken_.
        present = why != "no such file";
        if (!present) why = "no such model file";
        return false;
    }
    const bool text = file.extension() == ".gltf";
    const std::string kind = text ? "not a glTF model (" : "not a glTF binary model (";
    // For a text model the whole file is the JSON; for a binary one glbJson narrows this to the
    // first chunk.
    std::string_view json(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!text && !glbJson(bytes, json, why)) return why = kind + why + ")", false;
    if (!jsonWithinLimits(json, why)) return why = kind + why + ")", false;
    tinygltf::TinyGLTF loader;
    std::error_code canon;
    // The loader keeps only a pointer to this, so it has to live until the load call below has
    // returned.
    ModelFolder folder{fs::weakly_canonical(file.parent_path(), canon)};
    loader.SetFsCallbacks({&modelFileExists, &keepPath, &readModelFile, nullptr, &folder});
    loader.SetImageLoader(&skipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    const std::string base = file.parent_path().string();
    const bool read = text ? loader.LoadASCIIFromString(&model, &err, &warn, json.data(), unsigned(json.size()), base)
                           : loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), unsigned(bytes.size()), base);
    if (!read) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        return why = kind + (err.empty() ? std::string("unreadable") : err) + ")", false;
    }
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A default scene that is missing or out of range falls back to the first scene.
        const size_t s = model.defaultScene >= 0 && size_t(model.defaultScene) < model.scenes.size() ? size_t(model.defaultScene) : 0;
        roots = model.scenes[s].nodes;
    } else {
        // Without scenes, the roots are the nodes that no other node names as a child. Nodes that
        // exist only in a loop yield no root, and the model ends as "holds no triangles".
        std::vector<bool> child(model.nodes.size());
        for (const tinygltf::Node& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && size_t(c) < child.size()) child[size_t(c)] = true;
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!child[i]) roots.push_back(int(i));
    }
    Budget budget;
    for (int r : roots)
        if (!addNode(model, r, Mat4(1), 0, out, budget, why)) {
            // Parts of the nodes walked before the failure are dropped, so a caller never gets
            // half a model.
            out.parts.clear();
            return false;
        }
    if (out.parts.empty()) return why = "holds no triangles", false;
    return true;
}

}  // namespace

// The shapes are centred on the origin: the cube, sphere, plane and quad measure 1 across, the
// cylinder and capsule are 2 high with a radius of 0.5. An unknown name gives a mesh with no
// parts.
MeshData builtinMesh(const std::string& name) {
    MeshData m;
    m.name = name;
    MeshPart p;
    constexpr int Segments = 24;
    if (name == "cube") {
        for (const Vec3& n : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
            // The top and bottom faces need another axis, because the cross product of Y with
            // their own normal is zero. For the face towards +Z, `u` is (1, 0, 0) and the other
            // edge (0, 1, 0).
            const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(Vec3(0, 1, 0), n));
            addQuad(p, n * 0.5f, u * 0.5f, glm::cross(n, u) * 0.5f, n);
        }
    } else if (name == "plane") {
        addQuad(p, Vec3(0), Vec3(0.5f, 0, 0), Vec3(0, 0, 0.5f), Vec3(0, 1, 0));
    } else if (name == "quad") {
        addQuad(p, Vec3(0), Vec3(0.5f, 0, 0), Vec3(0, 0.5f, 0), Vec3(0, 0, -1));
    } else if (name == "sphere") {
        // Two halves that each bring their own ring at the equator.
        addRevolution(p, hemisphere(0, 0.5f, false, Segments / 2), Segments);
        addRevolution(p, hemisphere(0, 0.5f, true, Segments / 2), Segments);
    } else if (name == "cylinder") {
        addRevolution(p, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, Segments);
        addDisc(p, 1, 0.5f, 1, Segments);
        addDisc(p, -1, 0.5f, -1, Segments);
    } else if (name == "capsule") {
        addRevolution(p, hemisphere(-0.5f, 0.5f, false, Segments / 4), Segments);
        addRevolution(p, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, Segments);
        addRevolution(p, hemisphere(0.5f, 0.5f, true, Segments / 4), Segments);
    } else {
        return m;
    }
    // Needs the finished normals, and has to come before the part is moved into the mesh.
    orient(p);
    m.parts.push_back(std::move(p));
    computeBounds(m);
    return m;
}

MeshLibrary& MeshLibrary::global() {
    static MeshLibrary library;
    return library;
}

MeshLibrary::MeshLibrary() { root_ = defaultDataFolder(); }

void MeshLibrary::setDataRoot(fs::path root) {
    // The records are kept by name, and a name now stands for another file, so all three are
    // emptied. Meshes already handed out live on through their shared pointers.
    root_ = std::move(root);
    meshes_.clear();
    failures_.clear();
    broken_.clear();
}

bool MeshLibrary::isBuiltin(const std::string& name) {
    // Keep this in step with builtinMesh: a name listed only here would be stored as a loaded mesh
    // without parts.
    return name == "cube" || name == "sphere" || name == "plane" || name == "cylinder" || name == "capsule" || name == "quad";
}

bool MeshLibrary::isPlainName(const std::string& n) {
    // Slashes may only separate folders: "cars/sedan" passes, while "/sedan", "cars/" and
    // "cars//sedan" do not.
    if (n.empty() || n.size() > 128 || n.front() == '/' || n.back() == '/' || n.find("..") != std::string::npos ||
        n.find("//") != std::string::npos)
        return false;
    // The cast is needed because isalnum is undefined for a negative char, which bytes above 127
    // can be.
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '/')) return false;
    return true;
}

// Failures are remembered like successes, so a file is tried once and a repaired one is noticed
// only after setDataRoot. `error` is written only on failure.
std::shared_ptr<const MeshData> MeshLibrary::find(const std::string& name, std::string& error) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    if (auto it = failures_.find(name); it != failures_.end()) {
        error = it->second;
        return nullptr;
    }
    auto mesh = std::make_shared<MeshData>();
    std::string why;
    bool present = false;
    // Built-in names come first, so a model file called cube.glb is never read.
    if (isBuiltin(name)) {
        *mesh = builtinMesh(name);
    } else if (!isPlainName(name)) {
        why = "\"" + name + "\" is no mesh name (a built-in shape, or letters, digits, '-', '_' and '/' naming assets/models/NAME.glb)";
    } else if (loadModel(modelFile(name), *mesh, why, present)) {
        // loadModel fills in the parts only; the name and the bounds are added here.
        mesh->name = name;
        computeBounds(*mesh);
    } else {
        why = modelFile(name).string() + ": " + why;
    }
    // An empty reason is the sign of success, so each failing path has to set one.
    if (!why.empty()) {
        error = why;
        failures_[name] = why;
        if (present) broken_.insert(name);
        return nullptr;
    }
    meshes_[name] = mesh;
    return mesh;
}

fs::path MeshLibrary::modelFile(const std::string& name) const {
    const fs::path folder = root_ / "assets" / "models";
    fs::path file = folder / (name + ".glb");
    std::error_code ec;
    // The binary file wins when both exist. When neither does, the .glb path is returned and is
    // the one the error names.
    if (!fs::exists(file, ec) && fs::exists(folder / (name + ".gltf"), ec)) file = folder / (name + ".gltf");
    return file;
}

// This loads the mesh fully and keeps it, so a later find of the same name costs only a lookup.
bool MeshLibrary::canLoad(const std::string& name, std::string& error) { return global().find(name, error) != nullptr; }

bool meshLoads(const std::string& name, std::string& error) { return MeshLibrary::canLoad(name, error); }

// Nothing is cached: each call reads and decodes the file again. `out` is written only after
// decoding has succeeded.
bool readTexture(const std::string& name, ImageData& out, std::string& error) {
    if (!MeshLibrary::isPlainName(name)) {
        error = "\"" + name + "\" is no texture name (letters, digits, '-', '_' and '/' naming assets/textures/NAME.png)";
        return false;
    }
    const fs::path file = MeshLibrary::global().textureFile(name);
    const auto fail = [&](const std::string& what) {
        error = file.string() + ": " + what;
        return false;
    };
    std::vector<unsigned char> bytes;
    std::string why;
    if (!readWholeFile(file, MaxTextureBytes, bytes, why)) return fail(why == "no such file" ? "no such texture file" : why);
    // Only PNG: the decoder reads other formats too, and some of those (a Radiance header
    // claiming a huge picture) take minutes to refuse. The header is read before any pixel.
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), Signature, 8) != 0) return fail("not a PNG image");
    int w = 0, h = 0, comps = 0;
    // Reads the dimensions without decoding, so an oversized picture is refused before memory is
    // taken for its pixels. At the limit, 8192 x 8192 at 4 bytes is 256 MiB.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comps))
        return fail(std::string("not a readable image (") + stbi_failure_reason() + ")");
    if (w <= 0 || h <= 0 || w > MaxTextureSide || h > MaxTextureSide)
        return fail(std::to_string(w) + "x" + std::to_string(h) + " pixels; at most " + std::to_string(MaxTextureSide) + " a side");
    // The final 4 asks for RGBA whatever the file holds; `comps` receives the file's own channel
    // count and must not be used to size the copy.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comps, 4);
    if (!pixels) return fail(std::string("not a readable image (") + stbi_failure_reason() + ")");
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    // The pixels belong to stb_image and are freed by its own function, after they have been
    // copied out.
    stbi_image_free(pixels);
    return true;
}

// Decodes the whole image and throws it away, so damaged pixel data is found as well as a bad
// header.
bool textureLoads(const std::string& name, std::string& error) {
    ImageData image;
    return readTexture(name, image, error);
}
