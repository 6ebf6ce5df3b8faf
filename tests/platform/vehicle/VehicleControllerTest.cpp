// The vehicle kit on a flat road: top speed and braking, the speed it reports, the input
// flag, a motorbike through a turn, and the ground it follows or falls from.
#include "platform/vehicle/VehicleController.h"

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A 4 km road, a raised stretch 0.15 m high from z = 60 to 80 beside the start, a car and a
// motorbike on a layer of their own.
const char* const Road = R"({"objects": [
  {"id": "road", "name": "Road", "tag": "Pista", "position": [0, -0.5, 1950], "components": [{"kind": "BoxCollider", "size": [400, 1, 4000]}]},
  {"id": "kerb", "name": "Kerb", "position": [40, 0.075, 70], "components": [{"kind": "BoxCollider", "size": [10, 0.15, 20]}]},
  {"id": "car", "name": "Car", "tag": "Player", "layer": 9, "position": [0, 0.7, 0], "components": [
    {"kind": "Rigidbody", "mass": 1200}, {"kind": "BoxCollider", "size": [1.8, 1.2, 4.2]},
    {"kind": "VehicleController", "motorForce": 5000, "brakeForce": 11000, "topSpeed": 150}],
   "children": [
    {"id": "fl", "name": "FL", "position": [-0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "fr", "name": "FR", "position": [0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "rl", "name": "RL", "position": [-0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "rr", "name": "RR", "position": [0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]}]},
  {"id": "moto", "name": "Moto", "tag": "Moto", "layer": 9, "position": [-20, 0.5, 0], "components": [
    {"kind": "Rigidbody", "mass": 180}, {"kind": "BoxCollider", "size": [0.5, 0.8, 1.8], "center": [0, 0.1, 0]},
    {"kind": "VehicleController", "motorbike": true, "motorForce": 1800, "topSpeed": 120, "maxSteerAngle": 35}],
   "children": [
    {"id": "front", "name": "Front", "position": [0, -0.1, 0.7], "components": [{"kind": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2}]},
    {"id": "rear", "name": "Rear", "position": [0, -0.1, -0.7], "components": [{"kind": "WheelCollider", "radius": 0.3, "suspensionDistance": 0.2}]}]}]})";

// SetUp() runs before each test, so every test starts from a freshly loaded road with one frame
// already run. A test sets an input, lets frames pass, then reads the component or the object's
// transform. An input stays in force until the next setInput().
class VehicleControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("road", Road);
        frames(1);
    }
    VehicleController& car() { return component<VehicleController>("Car"); }
    VehicleController& moto() { return component<VehicleController>("Moto"); }
    // Rounds to the nearest whole frame. A quotient that comes out as 17.9999 in floating point
    // must still give 18 frames, and a plain cast to int would give 17.
    void seconds(float s) { frames(int(s / frameTime + 0.5f)); }
};

TEST_F(VehicleControllerTest, FullThrottleReachesAPlausibleTopSpeedAndBrakingStopsTheCar) {
    car().setInput(1, 0);
    seconds(10);
    const float afterTen = car().speed();
    EXPECT_GT(afterTen, 80) << "a small car passes 80 km/h within ten seconds";
    // A minute in all. Even at the full 150 km/h (41.7 m/s) that covers 2500 m, so the car is
    // still on the road, which ends at z = 1950 + 2000 = 3950, with room left to brake.
    seconds(50);
    EXPECT_GT(car().speed(), 130);
    EXPECT_LE(car().speed(), 150) << "air drag holds it under its top speed";
    const float z = object("Car").position().z;
    EXPECT_GT(z, 1500) << "it went the way it faces";
    EXPECT_NEAR(object("Car").position().x, 0, 1e-3f) << "straight, with the wheel straight";

    car().setInput(-1, 0);
    float last = car().speed();
    int brakingFrames = 0;
    // The limit of eight seconds keeps a car that never stops from looping forever. It lies above
    // the six seconds checked below, so such a car fails that check. The speed is in km/h, so 0.1
    // is about 3 cm a second.
    for (; brakingFrames < 60 * 8 && car().speed() > 0.1f; ++brakingFrames) {
        frames(1);
        EXPECT_LE(car().speed(), last + 1e-3f) << "braking never speeds the car up";
        last = car().speed();
    }
    EXPECT_LT(brakingFrames, 60 * 6) << "from top speed to a stop within six seconds";
    const Vec3 atStop = object("Car").position();
    // The same input of -1 is held through three phases: it brakes, then holds the car for a
    // moment, then reverses it. The 0.3 s checks the hold, and the second after it the reversing.
    seconds(0.3f);
    EXPECT_LT(math::distance(object("Car").position(), atStop), 0.05f) << "held still, rocking on its springs, with the pedal held on";
    seconds(1);
    // forwardSpeed() carries a sign, negative when going backwards; speed() is a magnitude and
    // could not tell the two apart.
    EXPECT_LT(car().forwardSpeed(), -1) << "the pedal held on drives it backwards";

    car().setInput(1, 0);
    seconds(0.5f);
    car().setInput(0, 0);
    seconds(3);
    const Vec3 stopped = object("Car").position();
    // The distance is the stricter of the two checks: creeping at 0.1 km/h would cover 2.8 cm in
    // this second, which the speed check would just let by and the 1 cm limit would not.
    seconds(1);
    EXPECT_LT(car().speed(), 0.1f) << "left alone it rolls to a stop and stays there";
    EXPECT_LT(math::distance(object("Car").position(), stopped), 0.01f);
}

TEST_F(VehicleControllerTest, TheReportedSpeedIsTheBodysVelocityInKilometresAnHour) {
    // Throttle and steering together, so that the velocity is not simply along one axis of the
    // world when the lengths are compared.
    car().setInput(0.6f, 0.3f);
    for (int i = 0; i < 300; ++i) {
        frames(1);
        // Six samples, at i = 0, 50, 100, 150, 200 and 250, from the start of the run to well
        // under way. A body at 10 m/s must read 36 km/h.
        if (i % 50 == 0) {
            EXPECT_FLOAT_EQ(car().speed(), glm::length(component<Rigidbody>("Car").velocity()) * 3.6f);
        }
    }
    // Without this, a car that never moved would pass the loop above by comparing zero with zero.
    EXPECT_GT(car().speed(), 10);
}

TEST_F(VehicleControllerTest, WithoutTheInputFlagTheRiderCannotDriveIt) {
    moto().inputEnabled = false;
    moto().setInput(1, 1);
    seconds(2);
    EXPECT_LT(moto().speed(), 0.01f);
    EXPECT_NEAR(object("Moto").forward().z, 1, 1e-4f);
    // setInput() is not called again: the throttle and steering given while the flag was off are
    // kept, and take effect once it is on.
    moto().inputEnabled = true;
    seconds(2);
    EXPECT_GT(moto().speed(), 5) << "at full lock it circles tightly, within its grip";
    // A forward z of 0.9 is the cosine of about 26 degrees, so the heading has left the road's
    // direction by more than that.
    EXPECT_LT(object("Moto").forward().z, 0.9f);
    moto().inputEnabled = false;
    const float rolling = moto().speed();
    seconds(1);
    EXPECT_LT(moto().speed(), rolling) << "it coasts down";
    EXPECT_GT(moto().speed(), 0);
}

TEST_F(VehicleControllerTest, SpaceHoldsTheHandbrakeOfTheVehicleThatTakesTheKeyboard) {
    car().keyboardInput = true;
    car().setInput(1, 0);
    seconds(5);
    const float cruising = car().speed();
    // An assertion that ends the test, because the next check subtracts 20 from this speed.
    // Starting above 40, the limit stays above 20 km/h, well clear of zero.
    ASSERT_GT(cruising, 40);
    engine->input().setHeld("space", true);
    seconds(1);
    EXPECT_LT(car().speed(), cruising - 20) << "the handbrake stops it with the throttle still held";
    seconds(4);
    EXPECT_LT(car().speed(), 0.5f);
    // Space is still held here. The car has to pull away with the key down, which shows that the
    // flag decides whether the handbrake listens.
    car().keyboardInput = false;
    car().setInput(1, 0);
    seconds(1);
    EXPECT_GT(car().speed(), 5) << "without the keyboard, Space is not its handbrake";
    engine->input().setHeld("space", false);
}

TEST_F(VehicleControllerTest, TheKeysSteerGraduallyWithLessLockAtSpeedAndTheStickSteersAtOnce) {
    car().keyboardInput = true;
    engine->input().setHeld("right", true);
    frames(3);  // three physics steps at most
    EXPECT_GT(car().keyboardSteer(), 0);
    EXPECT_LT(car().keyboardSteer(), 0.2f) << "a key turns the wheels in over a while, not at once";
    seconds(1);
    // Exactly 1, though the key was held for longer than the wheels needed: the steering stops at
    // full lock and does not build up past it.
    EXPECT_FLOAT_EQ(car().keyboardSteer(), 1);
    EXPECT_FLOAT_EQ(car().steerLock(), car().maxSteerAngle) << "standing, the keys reach full lock";
    engine->input().setHeld("right", false);
    seconds(0.4f);
    EXPECT_FLOAT_EQ(car().keyboardSteer(), 0) << "let go, the wheels come back to the middle";

    car().setInput(1, 0);
    seconds(8);
    ASSERT_GT(car().speed(), 60);
    EXPECT_LT(car().steerLock(), car().maxSteerAngle / 3) << "at speed the keys turn the wheels far less";
    car().setInput(1, 1);
    frames(1);
    // The car is at the same speed at which the keys were just held to less than a third of the
    // lock. The frame before this check lets the controller pass the angle on to the wheel.
    EXPECT_FLOAT_EQ(component<WheelCollider>("Car/FR").steerAngle, car().maxSteerAngle) << "the stick steers directly, over the whole lock";
    car().setInput(0, 0);
}

TEST_F(VehicleControllerTest, LeftToCoastItStopsWithinAFewHundredMetresAndReversesNoFasterThanItsLimit) {
    car().setInput(1, 0);
    while (car().speed() < 50) frames(1);
    car().setInput(0, 0);
    const float from = object("Car").position().z;
    // Long enough to come to rest, which the next check confirms, so the distance measured is the
    // whole of it. At a steady 50 km/h the car would cover about 555 m in this time.
    seconds(40);
    EXPECT_LT(car().speed(), 0.1f);
    const float coasted = object("Car").position().z - from;
    EXPECT_GT(coasted, 60);
    EXPECT_LT(coasted, 250) << "the engine in gear and the tyres slow it: no coasting for hundreds of metres";

    car().setInput(-1, 0);
    seconds(10);
    EXPECT_LT(car().forwardSpeed(), 0);
    // Checked from both sides: the car must get within 1.5 km/h of the limit as well as not exceed
    // it by more than that.
    EXPECT_NEAR(car().speed(), car().reverseSpeed, 1.5f) << "reverse tops out at its limit";
}

TEST_F(VehicleControllerTest, TheBodyRollsOutOfATurnAndDivesUnderBraking) {
    car().rollPerG = 4;
    car().pitchPerG = 2;
    car().tiltedBody = {&object("Car/FL")};  // any object stands for the body's model here
    car().setInput(1, 0);
    seconds(3);
    EXPECT_LT(car().bodyPitch(), 0) << "it squats under throttle";
    car().setInput(-1, 0);
    // Short, so that the pitch is read while the car is still slowing; held on, this input would
    // go on to reverse it.
    seconds(0.5f);
    EXPECT_GT(car().bodyPitch(), 0.5f) << "it dives under braking";
    EXPECT_NEAR(object("Car/FL").localEulerAngles().x, car().bodyPitch(), 0.5f) << "the body is drawn leaning";
    car().setInput(0, 0);
    // Three seconds without input let the dive settle before the turn is measured.
    seconds(3);
    car().setInput(0.5f, 1);
    seconds(3);
    EXPECT_GT(car().bodyRoll(), 1) << "turning right, its top leans left, out of the turn";
    EXPECT_LT(car().bodyRoll(), 6);
    car().setInput(0, 0);
}

// Degrees the motorbike leans to its right (its roll, leaving out pitch).
float lean(const SceneObject& o) { return -std::asin(std::clamp(o.right().y, -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>; }

TEST_F(VehicleControllerTest, TheMotorbikeLeansThroughATurnAndComesBackUpright) {
    moto().setInput(1, 0);
    seconds(4);
    moto().setInput(0.3f, 1);
    float maxLean = 0;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        // Leaning right dips the object's right axis below level, which lean() turns into a
        // positive angle. Starting from 0, the maximum records leaning into this right turn and
        // ignores any lean to the left.
        maxLean = std::max(maxLean, lean(object("Moto")));
        ASSERT_LE(std::abs(lean(object("Moto"))), VehicleController::MaxLean + 0.01f) << "it never falls over";
        ASSERT_TRUE(moto().grounded()) << "on its wheels all along";
    }
    EXPECT_GT(maxLean, 5) << "it leans into the turn, to the right";
    // A forward x above 0.5 means a heading more than 30 degrees to the right of where it started.
    EXPECT_GT(object("Moto").forward().x, 0.5f) << "the heading turned right";
    moto().setInput(0.3f, 0);
    seconds(3);
    EXPECT_LT(std::abs(lean(object("Moto"))), 0.5f) << "upright again on the straight";
    EXPECT_NEAR(object("Moto").position().y, 0.5f, 0.02f) << "on its wheels";
}

TEST_F(VehicleControllerTest, ItClimbsAKerbAndFallsOffTheEndOfTheRoad) {
    // In line with the kerb at x = 40 and 10 m before it begins at z = 60, at the height the car
    // started with.
    object("Car").setPosition({40, 0.7f, 50});
    car().setInput(0.5f, 0);
    float onTop = 0;
    for (int i = 0; i < 60 * 10 && object("Car").position().z < 95; ++i) {
        frames(1);
        // The 1 m window around z = 72 is wider than the car's travel in one frame, so it cannot
        // be jumped over. If the car never gets there, onTop stays 0 and the check below fails.
        // The kerb's top is at 0.075 + 0.075 = 0.15, which makes 0.7 + 0.15 = 0.85.
        if (std::abs(object("Car").position().z - 72) < 0.5f) onTop = object("Car").position().y;
    }
    EXPECT_NEAR(onTop, 0.85f, 0.02f) << "on the raised stretch it rides 0.15 m higher";
    car().setInput(-1, 0);
    seconds(2);
    // Past the kerb's end at z = 80, so the height checked next is measured on the flat road.
    EXPECT_GT(object("Car").position().z, 85);
    EXPECT_NEAR(object("Car").position().y, 0.7f, 0.01f) << "and comes back down after it";
    EXPECT_TRUE(car().grounded());

    // One metre before the road's end at z = 3950: the front wheels, 1.3 m ahead of the middle,
    // already hang over it while the rear ones still stand on it.
    object("Car").setPosition({0, 0.7f, 3949});
    car().setInput(1, 0);
    seconds(3);
    EXPECT_FALSE(car().grounded());
    EXPECT_LT(object("Car").position().y, 0);
}

TEST_F(VehicleControllerTest, NonsenseInAFieldIsRefusedAtLoad) {
    const auto errors = sceneErrors(R"({"objects": [{"id": "v", "name": "Van", "components": [
        {"kind": "VehicleController", "motorForce": 0, "maxSteerAngle": 95}]}]})");
    // Both bad fields must be reported from one load, not just the first. The count is asserted
    // because the lines below index into the list.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Van: VehicleController.motorForce: must be more than 0"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("VehicleController.maxSteerAngle"), std::string::npos) << errors[1];
}

}  // namespace
