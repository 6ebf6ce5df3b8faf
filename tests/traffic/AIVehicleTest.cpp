// Traffic vehicles: the speed blend and its truncation, braking, sensor lengths and rays,
// turning, the break-down, removal and the horn, and the waypoint hand-over.
#include "traffic/AIVehicle.h"

#include "platform/audio/SoundSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "traffic/AIWaypoint.h"

#include <string>
#include <vector>

namespace {

// A flat road, the player far away, one car facing +Z heading for a waypoint straight ahead,
// and a box on the obstacle layer that tests move into the car's way.
std::string vehicleScene(int maxVelocity, int distanceToDestroy = 100000) {
    // The mask 512 is 1 << 9, which selects layer 9, where the block sits. The car's own box is on
    // that layer too, but it ends at z = 2 and the sensor starts at z = 2.3, ahead of it. The
    // player stands 200 m behind the car, so the default removal distance of 100000 keeps the car
    // alive and a value below 200 puts it out of range from the start.
    return R"({"objects": [
  {"id": "road", "name": "Road", "tag": "Pista", "components": [{"kind": "MeshCollider",
     "vertices": [[-500, 0, -500], [500, 0, -500], [500, 0, 500], [-500, 0, 500]], "triangles": [0, 2, 1, 0, 3, 2]}]},
  {"id": "player", "name": "Player", "tag": "Player", "position": [0, 0, -200]},
  {"id": "wp", "name": "Waypoint", "position": [0, 0, 1000], "components": [{"kind": "AIWaypoint", "nextWaypoint": []}]},
  {"id": "block", "name": "Block", "layer": 9, "position": [0, 1, 300], "components": [{"kind": "BoxCollider", "size": [0.4, 2, 0.4]}]},
  {"id": "car", "name": "Car", "tag": "AI", "layer": 9, "position": [0, 0, 0], "components": [
     {"kind": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0]}, {"kind": "Rigidbody", "isKinematic": true},
     {"kind": "SoundSource", "clip": "motor", "loop": true},
     {"kind": "AIVehicle", "LookAt": "wp", "distanceToDestroy": )" +
           std::to_string(distanceToDestroy) + R"(, "maxVelocity": )" + std::to_string(maxVelocity) + R"(,
      "sensorStartPosition": "sensor", "ObjstacleLayer": 512}],
   "children": [{"id": "sensor", "name": "Sensor", "position": [0, 0.75, 2.3], "components": [{"kind": "SoundSource", "clip": "horn"}]}]}]})";
}

// Some tests load the scene several times, so car() looks the vehicle up afresh on each call and
// no reference outlives a reload.
class AIVehicleTest : public EngineFixture {
protected:
    void load(int maxVelocity, int distanceToDestroy = 100000) { loadScene("vehicle", vehicleScene(maxVelocity, distanceToDestroy)); }
    AIVehicle& car() { return component<AIVehicle>("Car"); }
    // Puts the block `metres` from the sensor, `degrees` off the heading (positive: right).
    void blockAt(float metres, float degrees) {
        const Vec3 sensor = object("Car/Sensor").position();
        const float a = glm::radians(degrees);
        // The offset is along the world axes, so the angle is relative to the heading only while
        // the car faces +Z. For 3 m at 22 degrees the block's centre lands about 1.12 m to the
        // right and 2.78 m ahead.
        object("Block").setPosition({sensor.x + std::sin(a) * metres, 1, sensor.z + std::cos(a) * metres});
        // Hands the new position to the physics world at once, so the next sensor check meets the
        // block where it now stands.
        engine->module<PhysicsWorld>()->syncTransforms();
    }
    std::vector<int> speeds(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            frames(1);
            out.push_back(car().currentVelocity());
        }
        return out;
    }
};

TEST_F(AIVehicleTest, TheSpeedRisesInTruncatedStepsAndSettlesBelowTheCruisingSpeed) {
    load(40);
    // The values fit a step of one twelfth of the remaining gap, cut to a whole number: 0 + 40/12
    // gives 3, then 3 + 37/12 gives 6.
    EXPECT_EQ(speeds(11), (std::vector<int>{3, 6, 8, 10, 12, 14, 16, 18, 19, 20, 21}));
    speeds(200);
    // At 29 the gap of 11 adds less than one whole unit, which the truncation drops, so the speed
    // stays there short of 40.
    EXPECT_EQ(car().currentVelocity(), 29);
}

TEST_F(AIVehicleTest, AtThirtyFramesASecondTheSpeedSettlesHigher) {
    // Twice the frame time doubles the share of the gap closed per frame to a sixth. From 34 the
    // step is exactly 1, and from 35 it is 5/6 and is lost, hence 35.
    frameTime = 1.0f / 30.0f;
    load(40);
    speeds(200);
    EXPECT_EQ(car().currentVelocity(), 35);
}

TEST_F(AIVehicleTest, BrakingFrom28ReachesZeroIn19Frames) {
    load(28);
    car().setCurrentVelocity(28);
    blockAt(2, 0);
    frames(1);
    // The cruising speed equals the starting speed, so this frame changes only the target. The
    // speed reacts from the next frame on, which is where the 19 frames are counted from.
    ASSERT_EQ(car().currentVelocity(), 28);
    ASSERT_EQ(car().targetVelocity(), 0);
    const std::vector<int> braking = speeds(19);
    // 28 - 28/12 is 25.67, cut to 25. Truncation helps when braking: from 1 the next step gives
    // 0.92, which becomes 0, so the car really stops.
    EXPECT_EQ(braking.front(), 25);
    EXPECT_EQ(braking[17], 1);
    EXPECT_EQ(braking.back(), 0);
}

TEST_F(AIVehicleTest, SensorLengthFollowsTheCruisingSpeed) {
    // The pair 49 and 50 pins the threshold: the longer sensor starts at exactly 50.
    for (auto [maxVelocity, length] : {std::pair{30, 4.0f}, {49, 4.0f}, {50, 5.0f}, {120, 5.0f}}) {
        load(maxVelocity);
        frames(1);
        EXPECT_EQ(car().sensorLength(), length) << "maxVelocity " << maxVelocity;
    }
}

TEST_F(AIVehicleTest, EachSensorRayStopsTheCarAndNothingBeyondTheRaysDoes) {
    // Length 4 at 40 km/h, measured from the sensor; the block is 0.4 wide.
    struct Case {
        float metres, degrees;
        // Distances are to the block's centre. At 4.5 m its near face is still 4.3 m away, out of
        // reach of a 4 m ray; at 60 degrees the block stands outside the side rays.
        bool stops;
    } cases[] = {{3, 0, true}, {3, 22, true}, {3, -22, true}, {4.5f, 0, false}, {3, 60, false}, {3, -60, false}};
    for (const Case& c : cases) {
        load(40);
        frames(1);
        blockAt(c.metres, c.degrees);
        frames(1);
        EXPECT_EQ(car().targetVelocity(), c.stops ? 0 : 40) << c.metres << " m at " << c.degrees << " degrees";
    }
}

TEST_F(AIVehicleTest, AStoppedCarDoesNotTurnAndAMovingOneTurnsTowardsItsWaypoint) {
    load(40);
    object("Waypoint").setPosition({100, 0, 100});
    blockAt(1, 0);
    frames(40);
    ASSERT_EQ(car().currentVelocity(), 0);
    // Taken after the car has come to rest, so any turn made while it was still braking does not
    // count.
    const Quat stopped = object("Car").rotation();
    frames(60);
    EXPECT_NEAR(math::angle(stopped, object("Car").rotation()), 0, 1e-3);
    object("Block").setPosition({0, 1, 300});
    frames(120);
    const Vec3 ahead = object("Car").forward();
    EXPECT_GT(ahead.x, 0.3f) << "turned right towards the waypoint";
    EXPECT_NEAR(object("Car").position().y, 0, 1e-4) << "snapped to the road";
}

// The contact handler is called directly, without a real collision, so the moment of each hit is
// exact to the frame.
TEST_F(AIVehicleTest, AContactBreaksTheCarDownOnceFor20Seconds) {
    load(40);
    frames(10);
    Component& asComponent = car();
    Collider& other = *object("Block").getComponent<Collider>();
    asComponent.onContact(other, "Player");
    EXPECT_TRUE(car().isBroken());
    EXPECT_FALSE(component<Rigidbody>("Car").isKinematic);
    EXPECT_FALSE(component<SoundSource>("Car").isPlaying());
    frames(600);  // 10 s; a second hit does not add a second break-down
    asComponent.onContact(other, "Player");
    // 600 + 599 frames is 19.98 s after the first hit, and the two frames that follow cross the 20
    // s mark.
    frames(599);
    EXPECT_TRUE(car().isBroken());
    frames(2);
    EXPECT_FALSE(car().isBroken());
    EXPECT_TRUE(component<Rigidbody>("Car").isKinematic);
    EXPECT_TRUE(component<SoundSource>("Car").isPlaying());
    frames(300);  // 25 s: hit again; a stray second sequence would end this one at 30 s
    asComponent.onContact(other, "Player");
    // This reaches about 31 s from the first hit, past the 30 s at which a sequence begun by the
    // hit at 10 s would have ended the new break-down.
    frames(360);
    EXPECT_TRUE(car().isBroken());
}

TEST_F(AIVehicleTest, ACarBeyondItsRemovalDistanceGoesAtItsFirstCheck) {
    load(40, 150);
    // Held as a reference because it can still be asked, and yields null, once the car has been
    // removed.
    const ObjectRef ref = object("Car").ref();
    frames(int(2.9f * 60));
    EXPECT_TRUE(ref.get()) << "no check before 3 s";
    frames(int(4.3f * 60));
    EXPECT_FALSE(ref.get()) << "gone by 7 s";
}

TEST_F(AIVehicleTest, AStoppedCarHonksSometimesAndAMovingOneNever) {
    load(40);
    frames(60 * 30);
    EXPECT_FALSE(component<SoundSource>("Car/Sensor").isPlaying()) << "moving";
    blockAt(3, 0);
    // The horn is a short one-shot that stops at its clip's end, so it is watched for a minute.
    bool honked = false;
    // Sampled after each frame, since a short horn could start and finish between wider samples.
    for (int i = 0; i < 60 * 60; ++i) {
        frames(1);
        honked |= component<SoundSource>("Car/Sensor").isPlaying();
    }
    EXPECT_EQ(car().currentVelocity(), 0);
    EXPECT_TRUE(honked) << "three chances in ten at each of twelve checks";
}

TEST_F(AIVehicleTest, AWaypointHandsOverOnlyToTheCarHeadingForItAndKeepsItWithoutSuccessors) {
    load(40);
    frames(1);
    auto& wp = component<AIWaypoint>("Waypoint");
    Component& asComponent = wp;
    Collider& carCollider = *object("Car").getComponent<Collider>();
    asComponent.onZoneEnter(carCollider, "AI");
    EXPECT_EQ(car().LookAt.get(), &object("Waypoint")) << "no successors: keeps it";
    // A single successor leaves no choice to be made, so the expected target is certain.
    wp.nextWaypoint = {object("Block").ref()};
    asComponent.onZoneEnter(carCollider, "Untagged");
    EXPECT_EQ(car().LookAt.get(), &object("Waypoint")) << "only cars tagged AI";
    asComponent.onZoneEnter(carCollider, "AI");
    EXPECT_EQ(car().LookAt.get(), &object("Block"));
    wp.nextWaypoint = {object("Player").ref()};
    asComponent.onZoneEnter(carCollider, "AI");
    EXPECT_EQ(car().LookAt.get(), &object("Block")) << "heading elsewhere: passes through";
}

TEST_F(AIVehicleTest, ACarWithoutAPositiveCruisingSpeedIsRefused) {
    // The sensor refers to the car itself, so the reference resolves and the speed is the one
    // thing left to refuse, as the exact error count requires.
    const std::string scene = R"({"objects": [{"id": "car", "name": "Car", "tag": "AI", "components": [
      {"kind": "AIVehicle", "maxVelocity": 0, "sensorStartPosition": "car", "ObjstacleLayer": 512}]}]})";
    const auto errors = sceneErrors(scene);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Car: AIVehicle.maxVelocity: must be a positive speed"), std::string::npos) << errors[0];
}

}  // namespace
