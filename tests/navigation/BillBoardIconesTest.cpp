// Map icons turn to face the map camera every frame.
#include "navigation/BillBoardIcones.h"

#include "support/EngineFixture.h"

#include <glm/geometric.hpp>

namespace {

class BillBoardIconesTest : public EngineFixture {};

TEST_F(BillBoardIconesTest, EveryIconFacesTheCameraWithWorldUpAsUp) {
    // One component on the board turns both icons; the icons are plain objects listed by id and
    // have no component of their own.
    loadScene("icons", R"({"objects": [
        {"id": "board", "name": "Board", "components": [{"kind": "BillBoardIcones", "icones": ["a", "b"], "cameraMinimapa": "cam"}]},
        {"id": "cam", "name": "Camera", "position": [0, 100, 0]},
        {"id": "a", "name": "A", "position": [10, 0, 0]},
        {"id": "b", "name": "B", "position": [0, 0, -30]}]})");
    frames(1);
    for (const char* icon : {"A", "B"}) {
        SCOPED_TRACE(icon);
        const SceneObject& o = object(icon);
        const Vec3 toCamera = glm::normalize(object("Camera").position() - o.position());
        // Both vectors have length 1, so their dot product reaches 1 only when they point the same
        // way.
        EXPECT_NEAR(glm::dot(o.forward(), toCamera), 1, 1e-5);
        EXPECT_GT(o.up().y, 0) << "world up stays up";
        // A level right vector rules out roll, and the check on up rules out an icon hanging
        // upside down.
        EXPECT_NEAR(o.right().y, 0, 1e-5);
    }
    object("Camera").setPosition({50, 10, 50});
    frames(1);
    // From A at (10, 0, 0) to the camera at (50, 10, 50) is (40, 10, 50), so the icon must have
    // turned again after the move.
    EXPECT_NEAR(glm::dot(object("A").forward(), glm::normalize(Vec3(40, 10, 50))), 1, 1e-5);
}

}  // namespace
