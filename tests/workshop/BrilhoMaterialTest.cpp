// Paint: the shine slider works on the body's own material copy and is read back from it;
// the metallic slider changes a shared material for every object that uses it.
#include "workshop/BrilhoMaterial.h"

#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"
#include "workshop/Metalicomaterial.h"
#include "workshop/WorkshopFixture.h"

namespace {

// Checks the two paint sliders against the materials the renderers really use. The shine value
// flows both ways: a frame copies the material's metallic value into the slider, and a moved
// slider writes it to the body's copy. The metallic slider writes in one direction, to a material
// that several trim parts share.
class BrilhoMaterialTest : public WorkshopFixture {
protected:
    BrilhoMaterial& shine() { return component<BrilhoMaterial>("Car/Body"); }
    Slider& slider(const std::string& name) { return component<Slider>("UI/Workshop/" + name); }
    // Returns a reference to the renderer's own material, so tests can compare addresses to tell a
    // shared material from a copy.
    const Material& material(const std::string& path) { return *component<MeshRenderer>(path).sharedMaterial(); }
};

TEST_F(BrilhoMaterialTest, TheMaterialsMetallicValueIsReadBackIntoTheSlider) {
    frames(1);
    EXPECT_FLOAT_EQ(slider("Shine").value(), 0.2f);
    EXPECT_FLOAT_EQ(shine().valuemetalico, 0.2f);
    shine().material->setFloat("_Metallic", 0.65f);
    frames(1);
    EXPECT_FLOAT_EQ(slider("Shine").value(), 0.65f);
}

TEST_F(BrilhoMaterialTest, SettingTheValueTakesTheSlidersValueNotTheArgument) {
    frames(1);
    // Moving the slider silently keeps its listeners out of it, so the 0.4 can reach the material
    // only through the direct call below, whose 0.9 is ignored.
    slider("Shine").setValueWithoutNotify(0.4f);
    shine().SetValuemetalico(0.9f);
    EXPECT_FLOAT_EQ(material("Car/Body").getFloat("_Metallic"), 0.4f);
    EXPECT_FLOAT_EQ(shine().valuemetalico, 0.4f);
    EXPECT_EQ(material("Car/Body").shader(), "Standard");
}

TEST_F(BrilhoMaterialTest, TheBodysCopyLeavesOtherObjectsOfTheSameMaterialAlone) {
    SceneObject& other = engine->createObject("OtherBody");
    // Shared before the first frame, while the body still holds the original material.
    other.addComponent<MeshRenderer>().sharedMaterials = {component<MeshRenderer>("Car/Body").sharedMaterial()};
    frames(1);
    slider("Shine").slide(0.9f);
    frames(1);
    EXPECT_FLOAT_EQ(material("Car/Body").getFloat("_Metallic"), 0.9f);
    EXPECT_FLOAT_EQ(other.getComponent<MeshRenderer>()->sharedMaterial()->getFloat("_Metallic"), 0.2f);
}

TEST_F(BrilhoMaterialTest, TheMetallicSliderChangesTheSharedMaterialEveryFrame) {
    frames(1);
    slider("Metallic").slide(0.8f);
    frames(1);
    EXPECT_FLOAT_EQ(material("Car/Trim/Left").getFloat("_Metallic"), 0.8f);
    EXPECT_EQ(&material("Car/Trim/Left"), &material("Car/Trim/Right"));
    // A different shader set from outside lasts until the next frame, when it is put back to
    // Standard.
    component<Metalicomaterial>("Garage/TrimMetallic").Materialdometalico->setShader("Unlit");
    frames(1);
    EXPECT_EQ(material("Car/Trim/Left").shader(), "Standard");
}

TEST_F(BrilhoMaterialTest, WithoutARendererOnItsObjectItLogsOneLineAndDoesNothing) {
    SceneObject& bare = engine->createObject("Bare");
    auto& lonely = bare.addComponent<BrilhoMaterial>();
    lonely.slidermetalico = &slider("Metallic");
    frames(3);
    // Neither three frames nor a direct call may add a second line to the log.
    lonely.SetValuemetalico(0.3f);
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find("Bare: BrilhoMaterial: needs a MeshRenderer with a material"), std::string::npos) << loggedErrors()[0];
}

}  // namespace
