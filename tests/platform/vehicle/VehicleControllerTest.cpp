// The vehicle kit on a flat road: top speed and braking, the speed it reports, the input
// flag, a motorbike through a turn, and the ground it follows or falls from.
#include "platform/vehicle/VehicleController.h"

#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace {

// A 4 km road, a kerb across it at z = 60, a car and a motorbike on a layer of their own.
const char* const Road = R"({"objects": [
  {"id": "road", "name": "Road", "tag": "Pista", "position": [0, -0.5, 1950], "components": [{"kind": "BoxCollider", "size": [400, 1, 4000]}]},
  {"id": "kerb", "name": "Kerb", "position": [40, 0.075, 60], "components": [{"kind": "BoxCollider", "size": [10, 0.15, 2]}]},
  {"id": "car", "name": "Car", "tag": "Player", "layer": 9, "position": [0, 0.7, 0], "components": [
    {"kind": "Rigidbody", "mass": 1200}, {"kind": "BoxCollider", "size": [1.8, 1.2, 4.2]},
    {"kind": "VehicleController", "motorForce": 5000, "brakeForce": 11000, "topSpeed": 150}],
   "children": [
    {"id": "fl", "name": "FL", "position": [-0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "rl", "name": "RL", "position": [-0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]}]},
  {"id": "moto", "name": "Moto", "tag": "Moto", "layer": 9, "position": [-20, 0.5, 0], "components": [
    {"kind": "Rigidbody", "mass": 180}, {"kind": "VehicleController", "motorbike": true, "motorForce": 1800, "topSpeed": 120, "maxSteerAngle": 35}],
   "children": [
    {"id": "front", "name": "Front", "position": [0, -0.1, 0.7], "components": [{"kind": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2}]},
    {"id": "rear", "name": "Rear", "position": [0, -0.1, -0.7], "components": [{"kind": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2}]}]}]})";

class VehicleControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("road", Road);
        frames(1);
    }
    VehicleController& car() { return component<VehicleController>("Car"); }
    VehicleController& moto() { return component<VehicleController>("Moto"); }
    void seconds(float s) { frames(int(s / frameTime + 0.5f)); }
};

TEST_F(VehicleControllerTest, FullThrottleReachesAPlausibleTopSpeedAndBrakingStopsTheCar) {
    car().setInput(1, 0);
    seconds(10);
    const float afterTen = car().speed();
    EXPECT_GT(afterTen, 80) << "a small car passes 80 km/h within ten seconds";
    seconds(50);
    EXPECT_GT(car().speed(), 130);
    EXPECT_LE(car().speed(), 150) << "air drag holds it under its top speed";
    const float z = object("Car").position().z;
    EXPECT_GT(z, 1500) << "it went the way it faces";
    EXPECT_NEAR(object("Car").position().x, 0, 1e-3f) << "straight, with the wheel straight";

    car().setInput(-1, 0);
    float last = car().speed();
    int brakingFrames = 0;
    while (car().forwardSpeed() > 0 && brakingFrames < 60 * 8) {
        frames(1);
        ++brakingFrames;
        EXPECT_LE(car().speed(), last + 1e-3f) << "braking never speeds the car up";
        last = car().speed();
    }
    EXPECT_LT(brakingFrames, 60 * 6) << "from top speed to a stop within six seconds";
    EXPECT_EQ(car().speed(), 0);
    car().setInput(0, 0);
    seconds(1);
    EXPECT_EQ(car().speed(), 0) << "it stays stopped, not rolling back";
}

TEST_F(VehicleControllerTest, TheReportedSpeedIsTheBodysVelocityInKilometresAnHour) {
    car().setInput(0.6f, 0.3f);
    for (int i = 0; i < 300; ++i) {
        frames(1);
        if (i % 50 == 0) {
            EXPECT_FLOAT_EQ(car().speed(), glm::length(component<Rigidbody>("Car").velocity()) * 3.6f);
        }
    }
    EXPECT_GT(car().speed(), 10);
}

TEST_F(VehicleControllerTest, WithoutTheInputFlagTheRiderCannotDriveIt) {
    moto().inputEnabled = false;
    moto().setInput(1, 1);
    seconds(2);
    EXPECT_EQ(moto().speed(), 0);
    moto().inputEnabled = true;
    seconds(2);
    EXPECT_GT(moto().speed(), 10);
    moto().inputEnabled = false;
    const float rolling = moto().speed();
    seconds(1);
    EXPECT_LT(moto().speed(), rolling) << "it coasts down";
    EXPECT_GT(moto().speed(), 0);
}

TEST_F(VehicleControllerTest, TheMotorbikeLeansThroughATurnAndComesBackUpright) {
    moto().setInput(1, 0);
    seconds(4);
    moto().setInput(0.3f, 1);
    float maxLean = 0;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const float lean = math::angle(object("Moto").up(), math::Up);
        maxLean = std::max(maxLean, lean);
        ASSERT_LE(lean, VehicleController::MaxLean + 0.01f) << "it never falls over";
    }
    EXPECT_GT(maxLean, 5) << "it leans into the turn";
    EXPECT_LT(object("Moto").forward().z, 0.9f) << "the heading turned";
    moto().setInput(0.3f, 0);
    seconds(3);
    EXPECT_LT(math::angle(object("Moto").up(), math::Up), 1) << "upright again on the straight";
    EXPECT_NEAR(object("Moto").position().y, 0.5f, 1e-3f) << "on its wheels all along";
}

TEST_F(VehicleControllerTest, ItClimbsAKerbAndFallsOffTheEndOfTheRoad) {
    object("Car").setPosition({40, 0.7f, 50});
    car().setInput(0.4f, 0);
    bool climbed = false;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        const Vec3 p = object("Car").position();
        if (std::abs(p.z - 60) < 0.5f) climbed = climbed || std::abs(p.y - 0.85f) < 1e-3f;
    }
    EXPECT_TRUE(climbed) << "on the kerb it rides 0.15 m higher";
    EXPECT_NEAR(object("Car").position().y, 0.7f, 1e-3f) << "and comes back down after it";

    object("Car").setPosition({0, 0.7f, 3949});
    car().setInput(1, 0);
    seconds(1.5f);
    EXPECT_FALSE(car().grounded());
    EXPECT_LT(object("Car").position().y, 0);
}

TEST_F(VehicleControllerTest, NonsenseInAFieldIsRefusedAtLoad) {
    const auto errors = sceneErrors(R"({"objects": [{"id": "v", "name": "Van", "components": [
        {"kind": "VehicleController", "motorForce": 0, "maxSteerAngle": 95}]}]})");
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Van: VehicleController.motorForce: must be more than 0"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("VehicleController.maxSteerAngle"), std::string::npos) << errors[1];
}

}  // namespace
