// Meshes and textures by name: the built-in shapes, glTF binary models (good and broken),
// PNG textures, and names that would leave their folder.
#include "platform/render/MeshLibrary.h"

#include "platform/store/TempFolder.h"

#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

// A glTF binary file: the JSON chunk and the binary chunk, each padded to four bytes.
std::string glb(std::string json, std::string bin) {
    while (json.size() % 4) json += ' ';
    while (bin.size() % 4) bin += '\0';
    std::string out;
    // Writes the number's bytes as they lie in memory, which gives the little-endian order glTF
    // asks for on a little-endian machine.
    const auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    out += "glTF";
    u32(2);
    // The total covers the 12-byte file header, then 8 bytes of length and type for each chunk
    // plus its padded content. An empty binary part leaves its whole chunk out, header included.
    u32(uint32_t(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    u32(uint32_t(json.size()));
    out += "JSON";
    out += json;
    if (!bin.empty()) {
        u32(uint32_t(bin.size()));
        // The length is given because the type ends in a zero byte, at which a plain literal would
        // be cut short.
        out += std::string("BIN\0", 4);
        out += bin;
    }
    return out;
}

// One triangle in the XY plane, a red material, under a node moved 5 m up.
std::string triangleModel(int indexValue = 2) {
    std::string bin;
    const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    bin.append(reinterpret_cast<const char*>(p), sizeof p);
    // Three indices are used and the fourth value pads them: 36 bytes of positions and 8 of
    // indices make the 44 the JSON declares, while the index view covers just 6. A caller can pass
    // an indexValue beyond 2 to point past the three vertices.
    const uint16_t i[4] = {0, 1, uint16_t(indexValue), 0};
    bin.append(reinterpret_cast<const char*>(i), sizeof i);
    const std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"mesh":0,"translation":[0,5,0]}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
      "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1]}}],
      "buffers":[{"byteLength":44}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                   {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
    return glb(json, bin);
}

class MeshLibraryTest : public ::testing::Test {
protected:
    MeshLibraryTest() {
        std::filesystem::create_directories(folder / "assets/models");
        std::filesystem::create_directories(folder / "assets/textures/cars");
        // The library is global, so every lookup in these tests goes to the temporary folder from
        // here on. The member `folder` is already built when this body runs.
        MeshLibrary::global().setDataRoot(folder.path());
    }
    // Puts the root back while `folder` still exists, because members are destroyed after the
    // destructor's body. Later users of the global library then do not look in the temporary
    // folder.
    ~MeshLibraryTest() override { MeshLibrary::global().setDataRoot(VILAREJO_SOURCE_DIR); }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the next line reads it. Its folder must exist already.
    void write(const std::string& relative, const std::string& bytes) const { std::ofstream(folder / relative, std::ios::binary) << bytes; }
    TempFolder folder;
};

TEST_F(MeshLibraryTest, BuiltInShapesAreClosedAroundTheirCentreWithTrianglesFacingOut) {
    for (const char* name : {"cube", "sphere", "plane", "cylinder", "capsule", "quad"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto mesh = MeshLibrary::global().find(name, error);
        ASSERT_TRUE(mesh) << error;
        ASSERT_EQ(mesh->parts.size(), 1u);
        const MeshPart& p = mesh->parts[0];
        EXPECT_EQ(p.indices.size() % 3, 0u);
        EXPECT_EQ(p.normals.size(), p.positions.size());
        EXPECT_EQ(p.uvs.size(), p.positions.size());
        EXPECT_NEAR(mesh->boundsMax.x, 0.5f, 1e-4f);
        EXPECT_NEAR(mesh->boundsMin.x, -0.5f, 1e-4f);
        int inward = 0;
        for (size_t t = 0; t < p.indices.size(); t += 3) {
            const Vec3 a = p.positions[p.indices[t]], b = p.positions[p.indices[t + 1]], c = p.positions[p.indices[t + 2]];
            // The cross product gives the side a triangle faces by its winding, and a negative dot
            // product means it faces against its normal. Triangles without area give about zero
            // and are not counted, thanks to the small margin.
            if (glm::dot(glm::cross(b - a, c - a), p.normals[p.indices[t]]) < -1e-9f) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    std::string error;
    // Capsule and cylinder reach 1 m up and down from the centre, twice as far as the 0.5 m to the
    // side.
    EXPECT_NEAR(MeshLibrary::global().find("capsule", error)->boundsMax.y, 1.0f, 1e-4f);
    EXPECT_NEAR(MeshLibrary::global().find("cylinder", error)->boundsMin.y, -1.0f, 1e-4f);
}

TEST_F(MeshLibraryTest, AModelLoadsWithItsNodeTransformAppliedAndItsBaseColour) {
    write("assets/models/triangle.glb", triangleModel());
    std::string error;
    ASSERT_TRUE(meshLoads("triangle", error)) << error;
    const auto mesh = MeshLibrary::global().find("triangle", error);
    ASSERT_EQ(mesh->parts.size(), 1u);
    const MeshPart& p = mesh->parts[0];
    EXPECT_EQ(p.indices, (std::vector<uint32_t>{0, 1, 2}));
    // The triangle's own y runs from 0 to 1, so bounds of 5 to 6 prove that the node's translation
    // was applied to the vertices.
    EXPECT_FLOAT_EQ(mesh->boundsMin.y, 5);
    EXPECT_FLOAT_EQ(mesh->boundsMax.y, 6);
    EXPECT_EQ(p.baseColor, (Color{1, 0, 0, 1}));
    // No normals in the file: they come from the triangle (cross(b - a, c - a) is +Z here).
    EXPECT_NEAR(p.normals[0].z, 1, 1e-5f);
    EXPECT_EQ(mesh, MeshLibrary::global().find("triangle", error));  // read once, shared
}

// The triangle as a text model whose buffer is the file `uri`.
std::string triangleText(const std::string& uri) {
    const std::string model = triangleModel();
    // The JSON starts after 12 bytes of file header and 8 of chunk header. It ends 4 bytes before
    // "BIN", where the next chunk's length stands, so its size is the position of "BIN" minus 4
    // minus 20.
    std::string json = model.substr(20, model.find("BIN") - 24);
    // The 16 characters replaced include the closing brace, which the new text adds again after
    // the uri.
    json.replace(json.find(R"("byteLength":44})"), 16, R"("byteLength":44,"uri":")" + uri + R"("})");
    return json;
}
std::string triangleBuffer() {
    const std::string model = triangleModel();
    // Everything after the 4-byte type is the buffer. Its 44 bytes are a multiple of four, so no
    // padding is carried along.
    return model.substr(model.find(std::string("BIN\0", 4)) + 4);
}

TEST_F(MeshLibraryTest, ATextModelReadsItsBufferFromBesideItAndNeverFromOutsideTheFolder) {
    write("assets/models/tri.bin", triangleBuffer());
    write("assets/models/text.gltf", triangleText("tri.bin"));
    // The same good buffer lies two folders above the models, so the path is the one reason left
    // for refusing the model that names it.
    write("secret.bin", triangleBuffer());
    write("assets/models/escape.gltf", triangleText("../../secret.bin"));
    std::string error;
    EXPECT_TRUE(MeshLibrary::canLoad("text", error)) << error;
    EXPECT_FALSE(MeshLibrary::canLoad("escape", error));
    EXPECT_NE(error.find("escape.gltf"), std::string::npos) << error;
}

TEST_F(MeshLibraryTest, BadMeshNamesAndFilesAreRefusedNamingTheFileAndTheFault) {
    write("assets/models/garbage.glb", "not a model at all");
    write("assets/models/badindex.glb", triangleModel(7));
    // A well-formed file without any mesh, to keep this fault apart from that of the garbage file.
    write("assets/models/empty.glb", glb(R"({"asset":{"version":"2.0"}})", ""));
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"missing", "missing.glb: no such model file"},
        {"garbage", "garbage.glb: not a glTF binary model"},
        {"badindex", "badindex.glb: an index past the vertices"},
        {"empty", "empty.glb: holds no triangles"},
        {"../secret", "is no mesh name"},
        {"/etc/passwd", "is no mesh name"},
        {"cars\\red", "is no mesh name"},
        {"", "is no mesh name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(meshLoads(c.name, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(MeshLibraryTest, TexturesLoadFromPngAndBadOnesSayWhy) {
    // Four bytes per pixel, row by row: red and green above, blue and white below. The 8 passed to
    // the writer is the length of one row in bytes.
    const unsigned char pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(stbi_write_png((folder / "assets/textures/cars/red.png").c_str(), 2, 2, 4, pixels, 8));
    // The PNG signature is right but no image follows, so the file is found and then fails when it
    // is decoded.
    write("assets/textures/broken.png", "\x89PNG\r\n\x1a\n truncated");
    ImageData image;
    std::string error;
    ASSERT_TRUE(readTexture("cars/red", image, error)) << error;
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.rgba[4 * 1 + 1], 255);  // the second pixel is green
    for (const auto& [name, says] : std::vector<std::pair<std::string, std::string>>{{"nothing", "nothing.png: no such texture file"},
                                                                                     {"broken", "broken.png: not a readable image"},
                                                                                     {"cars/../../x", "is no texture name"}}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(textureLoads(name, error));
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

}  // namespace
