// Drawing between two simulation steps: an object is placed between its two last poses, and
// one that appeared since the last step, or a frame drawn at the step, is where it is now.
#include "platform/render/TransformHistory.h"

#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace {

class TransformHistoryTest : public EngineFixture {};

TEST_F(TransformHistoryTest, AnObjectIsDrawnBetweenItsLastTwoStepsByAlpha) {
    SceneObject& car = engine->createObject("Car");
    car.addComponent<MeshRenderer>().mesh = "cube";
    TransformHistory history;
    car.setPosition(Vec3(0, 0, 0));
    history.record(*engine);
    car.setPosition(Vec3(10, 0, 2));
    car.setEulerAngles(Vec3(0, 90, 0));
    history.record(*engine);

    const Mat4 half = history.world(*engine, car, 0.5f);
    EXPECT_NEAR(half[3].x, 5, 1e-4f);
    EXPECT_NEAR(half[3].z, 1, 1e-4f);
    // Half of the quarter turn: forward points between north and east.
    const Vec3 forward = glm::normalize(Vec3(half * Vec4(0, 0, 1, 0)));
    EXPECT_NEAR(forward.x, forward.z, 1e-4f);
    EXPECT_NEAR(history.world(*engine, car, 0)[3].x, 0, 1e-4f);
    EXPECT_NEAR(history.world(*engine, car, 1)[3].x, 10, 1e-4f);

    // A newcomer has no previous step: it is drawn where it is, whatever the alpha.
    SceneObject& late = engine->createObject("Late");
    late.addComponent<MeshRenderer>().mesh = "cube";
    late.setPosition(Vec3(3, 0, 0));
    history.record(*engine);
    EXPECT_NEAR(history.world(*engine, late, 0.25f)[3].x, 3, 1e-4f);
    // An object that draws nothing is not recorded, and is drawn where it is.
    SceneObject& bare = engine->createObject("Bare");
    bare.setPosition(Vec3(-4, 0, 0));
    EXPECT_NEAR(history.world(*engine, bare, 0.5f)[3].x, -4, 1e-4f);
}

}  // namespace
