// The walking character: walks at its speed, turns, steps up a kerb, falls off an edge, stops at
// what is solid in its way and slides along a wall.
#include "platform/vehicle/WalkingController.h"

#include "support/EngineFixture.h"

#include <string>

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

TEST_F(WalkingControllerTest, StopsShortOfAWallItWalksInto) {
    person().setRotation(math::euler(0, 90, 0));
    walker().setInput(1, 0);
    frames(400);  // long enough to have gone far past the wall's face at x = 9.5
    // Its capsule (0.3 round) keeps a skin's gap of 2 cm from the face.
    EXPECT_NEAR(person().position().x, 9.18f, 0.005f);
    EXPECT_NEAR(person().position().z, 0, 1e-4f);
    EXPECT_TRUE(walker().grounded());
}

TEST_F(WalkingControllerTest, SlidesAlongAWallMetAtAnAngleAndWalksOnPastItsEnd) {
    person().setPosition({8, 0, -2});
    person().setRotation(math::euler(0, 45, 0));
    walker().setInput(1, 0);
    frames(100);  // 1.18 m across to the wall (1.11 s), then along it at 1.5 * cos 45 m/s
    EXPECT_NEAR(person().position().x, 9.18f, 0.005f);
    EXPECT_NEAR(person().position().z, -0.82f + 0.89f * 1.0607f, 0.05f);
    frames(150);  // past the wall's end at z = 2 and on at 45 degrees
    EXPECT_GT(person().position().x, 9.5f);
    EXPECT_GT(person().position().z, 2.3f);
}

// One obstacle across its way, its near face at z = 2.5: what stops it and what it walks through.
struct Obstacle {
    const char* what;
    const char* json;  // the obstacle object's layer and components
    bool stops;
    float feet;  // its feet's height where it ends
};

class WalkingIntoObstacles : public EngineFixture, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(WalkingIntoObstacles, StopsOnlyAtSolidCollidersItsLayerMeets) {
    const Obstacle& o = GetParam();
    frameTime = 0.02f;
    loadScene("obstacle", std::string(R"({"physics": {"ignoreCollisions": [[10, 12]]}, "objects": [
  {"id": "ground", "name": "Ground", "position": [0, -0.5, 0], "components": [{"kind": "BoxCollider", "size": [40, 1, 40]}]},
  {"id": "thing", "name": "Thing", "position": [0, 0, 3], )") +
                              o.json + R"(},
  {"id": "person", "name": "Person", "layer": 10, "components": [
    {"kind": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
    {"kind": "Rigidbody", "isKinematic": true}, {"kind": "WalkingController", "walkSpeed": 1.5}]}]})");
    component<WalkingController>("Person").setInput(1, 0);
    frames(150);  // 4.5 m: through or onto the obstacle when nothing stops it
    const Vec3 p = object("Person").position();
    EXPECT_NEAR(p.z, o.stops ? 2.18f : 4.5f, 0.05f) << o.what;
    EXPECT_NEAR(p.y, o.feet, 0.01f) << o.what;
    EXPECT_TRUE(loggedErrors().empty()) << o.what;
}

INSTANTIATE_TEST_SUITE_P(
    Walking, WalkingIntoObstacles,
    ::testing::Values(
        Obstacle{"a wall", R"("components": [{"kind": "BoxCollider", "size": [4, 2, 1], "center": [0, 1, 0]}])", true, 0},
        Obstacle{"a ledge just above its step", R"("components": [{"kind": "BoxCollider", "size": [4, 0.5, 1], "center": [0, 0.25, 0]}])",
                 true, 0},
        Obstacle{"a kerb it steps up", R"("components": [{"kind": "BoxCollider", "size": [4, 0.3, 4], "center": [0, 0.15, 1.5]}])", false,
                 0.3f},
        Obstacle{
            "a parked car (a dynamic body)",
            R"("components": [{"kind": "BoxCollider", "size": [4, 1.4, 1], "center": [0, 0.7, 0]}, {"kind": "Rigidbody", "mass": 1000}])",
            true, 0},
        Obstacle{"a trigger zone", R"("components": [{"kind": "BoxCollider", "size": [4, 2, 1], "center": [0, 1, 0], "isTrigger": true}])",
                 false, 0},
        Obstacle{"a wall on a layer kept apart from its own",
                 R"("layer": 12, "components": [{"kind": "BoxCollider", "size": [4, 2, 1], "center": [0, 1, 0]}])", false, 0},
        Obstacle{"a wall on a layer that meets its own",
                 R"("layer": 13, "components": [{"kind": "BoxCollider", "size": [4, 2, 1], "center": [0, 1, 0]}])", true, 0}));

}  // namespace
