// The walking character: walks at its speed, turns, steps up a kerb, and falls off an edge.
#include "platform/vehicle/WalkingController.h"

#include "support/EngineFixture.h"

namespace {

const char* const Pavement = R"({"objects": [
  {"id": "ground", "name": "Ground", "position": [0, -0.5, 0], "components": [{"kind": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": "kerb", "name": "Kerb", "position": [0, 0.1, 6], "components": [{"kind": "BoxCollider", "size": [4, 0.2, 4]}]},
  {"id": "wall", "name": "Wall", "position": [10, 1, 0], "components": [{"kind": "BoxCollider", "size": [1, 2, 4]}]},
  {"id": "person", "name": "Person", "tag": "Person", "layer": 10, "components": [
    {"kind": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
    {"kind": "Rigidbody", "isKinematic": true}, {"kind": "WalkingController", "walkSpeed": 1.5, "turnSpeed": 90}]}]})";

class WalkingControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        frameTime = 0.02f;
        loadScene("pavement", Pavement);
        frames(1);
    }
    WalkingController& walker() { return component<WalkingController>("Person"); }
    SceneObject& person() { return object("Person"); }
};

TEST_F(WalkingControllerTest, WalksAtItsSpeedAndStepsUpAndDownAKerb) {
    walker().setInput(1, 0);
    frames(50);
    EXPECT_NEAR(person().position().z, 1.5f, 0.05f);
    EXPECT_NEAR(person().position().y, 0, 1e-4f);
    frames(150);  // onto the kerb, which runs from z = 4 to 8
    EXPECT_NEAR(person().position().z, 6, 0.05f);
    EXPECT_NEAR(person().position().y, 0.2f, 1e-4f) << "its feet on the kerb";
    frames(300);
    EXPECT_NEAR(person().position().y, 0, 1e-4f) << "back down after it";
    EXPECT_TRUE(walker().grounded());
}

TEST_F(WalkingControllerTest, TurnsInPlaceAndWalksBackwards) {
    walker().setInput(0, 1);
    frames(50);  // a second at 90 degrees a second
    EXPECT_NEAR(person().forward().x, 1, 1e-3f);
    EXPECT_NEAR(glm::length(person().position()), 0, 1e-4f) << "turning does not move it";
    walker().setInput(-1, 0);
    frames(50);
    EXPECT_NEAR(person().position().x, -1.5f, 0.05f);
}

TEST_F(WalkingControllerTest, FallsOffTheEdgeAndKeepsFalling) {
    person().setPosition({0, 0, 19.5f});
    walker().setInput(1, 0);
    frames(50);
    EXPECT_FALSE(walker().grounded());
    EXPECT_LT(person().position().y, -1);
}

}  // namespace
