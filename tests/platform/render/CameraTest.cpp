// Cameras: the layers drawn, the camera in use, and the values a scene may not give.
#include "platform/render/Camera.h"

#include "support/EngineFixture.h"

namespace {

class CameraTest : public EngineFixture {};

TEST_F(CameraTest, TheCameraInUseIsTheDeepestActiveOneAndDrawsItsLayers) {
    loadScene("cams", R"({"objects": [
      {"id": "a", "name": "A", "components": [{"kind": "Camera", "depth": 1}]},
      {"id": "b", "name": "B", "components": [{"kind": "Camera", "depth": 2, "layers": [0, 8]}]}]})");
    Camera& b = component<Camera>("B");
    EXPECT_EQ(Camera::current(*engine), &b);
    EXPECT_TRUE(b.draws(8));
    EXPECT_FALSE(b.draws(5));
    EXPECT_TRUE(component<Camera>("A").draws(31)) << "no layers given draws them all";
    // The two ways out of use are tried in turn: B goes with its object, A by its own flag. With
    // none left the result is null, so callers must expect that.
    object("B").setActive(false);
    EXPECT_EQ(Camera::current(*engine), &component<Camera>("A"));
    component<Camera>("A").setEnabled(false);
    EXPECT_EQ(Camera::current(*engine), nullptr);
}

TEST_F(CameraTest, ASceneWithImpossibleCameraOrLightValuesIsRefused) {
    const auto errors = sceneErrors(R"({"objects": [
      {"id": "a", "name": "A", "components": [{"kind": "Camera", "layers": [3, 32], "fieldOfView": 0}]},
      {"id": "l", "name": "L", "components": [{"kind": "Light", "type": "Laser", "range": -1}]}]})");
    // One load must report all four faults, in the order the scene gives them. Of the layers [3,
    // 32] just the 32 is named. The entries are parts of the messages, not whole ones.
    const std::vector<std::string> want = {"A: Camera.layers: 32 is no layer", "A: Camera.fieldOfView:", "L: Light.type: \"Laser\"",
                                           "L: Light.range:"};
    // Stops the test on a wrong count, since the loop below indexes errors by the length of want.
    ASSERT_EQ(errors.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NE(errors[i].find(want[i]), std::string::npos) << errors[i];
}

}  // namespace
