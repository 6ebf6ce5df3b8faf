// Scene materials: shared by the renderers that name them, copied by a renderer that asks for its own.
#include "platform/render/MeshRenderer.h"

#include "support/EngineFixture.h"

namespace {

// Both cars name the one material "paint", so one load gives the two renderers something to share.
// The metallic value 0.25 and the later 0.5 and 1 are exact in binary, which lets the test compare
// floats with EXPECT_EQ.
const char* const PaintScene = R"({
  "materials": {"paint": {"shader": "Standard", "mainTexture": "cars/red", "color": [1, 0, 0], "floats": {"_Metallic": 0.25}}},
  "objects": [
    {"id": "a", "name": "CarA", "components": [{"kind": "MeshRenderer", "mesh": "cube", "materials": ["paint"]}]},
    {"id": "b", "name": "CarB", "components": [{"kind": "MeshRenderer", "mesh": "cube", "materials": ["paint"]}]}]})";

class MeshRendererTest : public EngineFixture {};

TEST_F(MeshRendererTest, RenderersShareASceneMaterialUntilOneTakesItsOwnCopy) {
    loadScene("paint", PaintScene);
    auto& a = component<MeshRenderer>("CarA");
    auto& b = component<MeshRenderer>("CarB");
    ASSERT_TRUE(a.sharedMaterial());
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
    EXPECT_EQ(a.sharedMaterial()->getFloat("_Metallic"), 0.25f);
    EXPECT_EQ(a.sharedMaterial()->mainTexture()->name(), "cars/red");
    EXPECT_EQ(a.sharedMaterial()->getFloat("_Glossiness"), 0) << "a property it does not have reads 0";

    // Written through b and read back through a: 0.25 turns into 0.5 for both only if the two hold
    // the same material object, not two equal ones.
    b.sharedMaterial()->setFloat("_Metallic", 0.5f);
    EXPECT_EQ(a.sharedMaterial()->getFloat("_Metallic"), 0.5f) << "the shared material changes for both";

    // Asking for material() gives a its own copy, so the 1 lands there and the scene's material,
    // which b still uses, stays at 0.5.
    a.material()->setFloat("_Metallic", 1);
    EXPECT_EQ(a.material(), a.material()) << "one copy, made once";
    EXPECT_EQ(b.sharedMaterial()->getFloat("_Metallic"), 0.5f) << "a renderer's own copy leaves the others alone";
}

TEST_F(MeshRendererTest, UnknownMaterialsAndBadTexturesAreRefused) {
    const auto errors = sceneErrors(R"({"materials": {"m": {"mainTexture": "../../etc/passwd", "gloss": 1}},
        "objects": [{"id": "a", "name": "A", "components": [{"kind": "MeshRenderer", "materials": ["missing"]}]}]})");
    // ASSERT, because the lines below index errors[0] to errors[2] and would read past the end of
    // a shorter list.
    ASSERT_EQ(errors.size(), 3u);
    // In the order of the file.
    EXPECT_NE(errors[0].find("materials.m.mainTexture: must name a texture"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("materials.m.gloss: is not a property of a material"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("A: MeshRenderer.materials[0]: names \"missing\", which is no material"), std::string::npos) << errors[2];
}

}  // namespace
