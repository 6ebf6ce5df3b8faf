// Spawning, signals and fine zones, and the test loop: chance intervals, the spawn window,
// occupancy, the traffic limit, the phase cycle and fine window, laps that stop at red, and
// the load checks of the traffic scene's references.
#include "platform/physics/Collider.h"
#include "platform/services/Settings.h"
#include "shell/GameSettings.h"
#include "support/EngineFixture.h"
#include "traffic/AIController.h"
#include "traffic/AIInstantiate.h"
#include "traffic/AIVehicle.h"
#include "traffic/TrafficLights.h"

#include <fstream>
#include <sstream>

namespace {

// Reads the whole scene file into one string, from a path built on the source directory given at
// compile time, so the tests do not depend on the working directory. A file that cannot be opened
// gives an empty string here, without an error of its own.
std::string trafficScene() {
    std::ifstream in(std::string(VILAREJO_SOURCE_DIR) + "/tests/scenes/traffic.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TrafficSceneTest : public EngineFixture {
protected:
    // Reloads the scene from its file, so a test may call it again in mid-run to drop all its
    // changes to the objects.
    void SetUp() override { loadScene("traffic", trafficScene()); }
    int aiCount() { return int(engine->findObjectsWithTag("AI").size()); }
};

// The weights 1, 2 and 1 are laid end to end: the slow car gets 0 to 1, the fast one 1 to 3 and
// the third entry 3 to 4, with 4 as the total. The ends belong to no entry, so a draw of exactly 1
// makes nothing.
TEST_F(TrafficSceneTest, WeightsBecomeOpenChanceIntervals) {
    auto& ctl = component<AIController>("Traffic");
    auto& fast = component<Vehicles>("Traffic/Fast");
    // Must be set before the first frame: that frame turns the weight into the interval's upper
    // end, so the same field reads 3 afterwards.
    fast.chanceInstantiate = 2;
    object("Traffic/Slow").addComponent<Vehicles>();
    // A third entry of weight 1 after the two of the scene (1 and 2).
    Vehicles& third = *object("Traffic/Slow").getComponents<Vehicles>().back();
    third.vehiclePrefab = component<Vehicles>("Traffic/Slow").vehiclePrefab;
    third.chanceInstantiate = 1;
    ctl.vehiclesToInstantiate.push_back(&third);
    object("Car0").setActive(false);
    frames(1);
    EXPECT_EQ(ctl.maxRandon, 4);
    EXPECT_EQ(fast.minChance, 1);
    EXPECT_EQ(fast.chanceInstantiate, 3);
    auto& spawn = component<AIInstantiate>("Traffic/Spawn0");
    struct Case {
        float r;
        const char* made;
    } cases[] = {{2.5f, "CarFast"}, {0.5f, "CarSlow"}, {0, nullptr}, {1, nullptr}, {3, nullptr}, {4, nullptr}};
    for (const Case& c : cases) {
        const int before = aiCount();
        spawn.attemptSpawn(c.r);
        const auto cars = engine->findObjectsWithTag("AI");
        EXPECT_EQ(int(cars.size()) - before, c.made ? 1 : 0) << "draw " << c.r;
        // The expectation above does not stop the test, so this check keeps a failed spawn from
        // having back() read an older car or an empty list.
        if (c.made && int(cars.size()) > before) {
            EXPECT_EQ(cars.back()->name(), c.made);
            EXPECT_EQ(cars.back()->getComponent<AIVehicle>()->LookAt, spawn.nextWaypoint);
            EXPECT_EQ(cars.back()->getComponent<AIVehicle>()->distanceToDestroy, 150);
            // The new car goes, and a frame passes, before the next draw, so that it does not
            // stand at the spawn point then.
            engine->destroy(cars.back()->ref());
            frames(1);
        }
    }
}

// Both ends of the window are excluded: 20 m and 200 m spawn nothing, 20.5 m and 199.9 m do. The
// second spawn point is off, so the distance to the first one alone decides.
TEST_F(TrafficSceneTest, ASpawnPointSpawnsOnlyInsideItsWindowAndFromTheSpreadOn) {
    object("Car0").setActive(false);
    object("Traffic/Spawn1").setActive(false);
    // Kept as a copy, because each case below loads the scene anew.
    const Vec3 spawnAt = object("Traffic/Spawn0").position();
    struct Case {
        float distance;
        bool spawns;
    } cases[] = {{20, false}, {20.5f, true}, {199.9f, true}, {200, false}};
    for (const Case& c : cases) {
        // A fresh scene restarts the spawn timers and switches everything back on, which is why
        // Car0 and Spawn1 are turned off again after it.
        SetUp();
        object("Car0").setActive(false);
        object("Traffic/Spawn1").setActive(false);
        object("Player").setPosition(spawnAt + Vec3(c.distance, 0, 0));
        frames(int(4.9f * 60));
        EXPECT_EQ(aiCount(), 0) << "never before timeToIntantiate";
        // With the 294 frames before, this makes 846 frames or 14.1 s, the time within which a
        // point inside its window must have made a car.
        frames(int(9.2f * 60));
        EXPECT_EQ(aiCount() > 0, c.spawns) << c.distance << " m from the player";
    }
}

TEST_F(TrafficSceneTest, OccupancyNeverGoesBelowZeroAndBlocksSpawning) {
    auto& spawn = component<AIInstantiate>("Traffic/Spawn0");
    Component& asComponent = spawn;
    Collider& c = *object("Player").getComponent<Collider>();
    // Two exits without an entry must leave no debt: if the count fell to -2, the entry that
    // follows would bring it to -1 instead of 1.
    asComponent.onZoneExit(c, "Player");
    asComponent.onZoneExit(c, "Player");
    EXPECT_EQ(spawn.occupancy(), 0);
    asComponent.onZoneEnter(c, "Untagged");
    EXPECT_EQ(spawn.occupancy(), 1) << "any collider counts";
    // A car parked in the zone keeps it occupied through the real physics.
    object("Car0").setPosition(object("Traffic/Spawn0").position());
    // The slow speed keeps the car from leaving the zone during the three frames. It adds one to
    // the entry made by hand, giving 2.
    component<AIVehicle>("Car0").maxVelocity = 1;
    frames(3);
    EXPECT_EQ(spawn.occupancy(), 2);
}

// The comparison is strict: one car against a limit of 1 forbids another, against a limit of 2
// allows it. Both spawn points are off so that the count stays at one.
TEST_F(TrafficSceneTest, TheCountAllowsSpawningOnlyBelowTheLimit) {
    auto& ctl = component<AIController>("Traffic");
    object("Traffic/Spawn0").setActive(false);
    object("Traffic/Spawn1").setActive(false);
    ctl.maxVehicles = 1;  // Car0 is one traffic object
    // The flag follows the limit only when the controller counts again, so each change is given
    // about two seconds.
    frames(int(2.1f * 60));
    EXPECT_FALSE(ctl.canInstantiate);
    ctl.maxVehicles = 2;
    frames(2 * 60);
    EXPECT_TRUE(ctl.canInstantiate);
}

// The player's traffic density (a setting of the pause menu) scales the limit: with one car
// about, a limit of 1 allows more only at twice the density, a limit of 2 none at none.
TEST_F(TrafficSceneTest, TheTrafficDensityScalesTheLimitFromNoneToTwice) {
    auto& ctl = component<AIController>("Traffic");
    object("Traffic/Spawn0").setActive(false);
    object("Traffic/Spawn1").setActive(false);
    // The scaled limit comes down to whole cars: 1 at 1.4 and 2 at 0.7 both give 1.4, which counts
    // as 1 and leaves no room beside Car0. A value that is no number gives the same result as a
    // density of 1.
    const struct {
        int limit;
        const char* density;
        bool allowed;
    } cases[] = {{1, "1", false}, {1, "2", true}, {1, "1.4", false}, {2, "0", false}, {2, "0.7", false}, {2, "1", true}, {2, "bad", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " at " + c.density);
        Settings::global().set(setting::TrafficDensity, c.density);
        ctl.maxVehicles = c.limit;
        frames(int(2.1f * 60));
        EXPECT_EQ(ctl.canInstantiate, c.allowed);
    }
}

TEST_F(TrafficSceneTest, SignalsTakeGreenInTurnAndTheFineWindowOpensTwoSecondsIn) {
    auto& junction = component<TrafficLights>("Junction1");
    // A barrier is up while its collider is enabled, so the green signal's must be off and the
    // other's on.
    const auto barrier = [&](int i) {
        return object("Junction1/Signal" + std::to_string(i) + "/Barrier").getComponent<Collider>()->enabled();
    };
    const auto greenLamp = [&](int i) { return object("Junction1/Signal" + std::to_string(i) + "/Green").activeSelf(); };
    frames(1);
    // Three phases for two signals, so the last one shows the turn coming back to signal 0. The
    // window must also be closed early in phases 1 and 2, so each change of phase has to shut it
    // again.
    for (int phase = 0; phase < 3; ++phase) {
        const int g = phase % 2;
        EXPECT_EQ(junction.greenIndex(), g);
        EXPECT_TRUE(greenLamp(g));
        EXPECT_FALSE(greenLamp(1 - g));
        EXPECT_FALSE(barrier(g));
        EXPECT_TRUE(barrier(1 - g));
        frames(114);  // 1.9 s
        EXPECT_FALSE(junction.canPay) << "phase " << phase;
        frames(12);
        EXPECT_TRUE(junction.canPay) << "phase " << phase;
        // Fills the phase up to 600 frames, or ten seconds, so that the next round's checks fall
        // just after the change.
        frames(600 - 114 - 12);
    }
}

TEST_F(TrafficSceneTest, ThePlayerInTwoFineZonesClosesTheWindowOnce) {
    auto& junction = component<TrafficLights>("Junction1");
    // 150 frames, past the two-second mark, so the window is open before the player enters.
    frames(int(2.5f * 60));
    ASSERT_TRUE(junction.canPay);
    object("Player").setPosition(object("Junction1/Fine").position() - Vec3(0, 1, 0));
    frames(2);
    EXPECT_FALSE(junction.canPay);
    // A second entry is then made by hand with the window shut; a handler that flipped the flag
    // instead of clearing it would open it again.
    junction.canPay = false;
    Component& fine = *object("Junction1/Fine").getComponentByKind("Multa");
    fine.onZoneEnter(*object("Player").getComponent<Collider>(), "Player");
    EXPECT_FALSE(junction.canPay) << "a closed window stays closed";
}

// Ten simulated minutes of one car on the loop: it stays on the road, keeps lapping, and never
// passes a barrier that is up.
TEST_F(TrafficSceneTest, ACarLapsTheLoopForTenMinutesAndStopsAtEveryRed) {
    object("Traffic").setActive(false);
    SceneObject& car = object("Car0");
    // The axis is an index into the position, 0 for x and 2 for z, and the number after it is the
    // line the car must not cross on red. 2 - axis therefore gives the other ground axis.
    struct Barrier {
        SceneObject* object;
        int axis;
        float at;
    } barriers[] = {{&object("Junction1/Signal0/Barrier"), 0, 52}, {&object("Junction2/Signal0/Barrier"), 2, 32}};
    int stopsAtRed = 0, passes = 0;
    // Starts true so that the car's setting off is not counted as a lap.
    bool wasNearStart = true;
    Vec3 last = car.position();
    bool stoppedHere[2] = {false, false};
    for (int f = 0; f < 10 * 60 * 60; ++f) {
        frames(1);
        const Vec3 p = car.position();
        // The loop is a rectangle of 120 by 80 m with roads 10 m wide: the car must be within 5 m
        // of one side's centre line and inside the outer edge.
        const bool onRoad = (std::abs(p.z) <= 5 || std::abs(p.z - 80) <= 5 || std::abs(p.x) <= 5 || std::abs(p.x - 120) <= 5) &&
                            p.x >= -5 && p.x <= 125 && p.z >= -5 && p.z <= 85;
        ASSERT_TRUE(onRoad) << "left the road at frame " << f << ": " << p.x << ", " << p.z;
        for (int b = 0; b < 2; ++b) {
            const Barrier& br = barriers[b];
            const bool red = br.object->getComponent<Collider>()->enabled();
            // Compares two frames: x going from 51.9 to 52.1 crosses the first line. The sideways
            // limit of 5 m leaves out the loop's opposite side, which passes the same coordinate.
            const bool crossed =
                last[br.axis] < br.at && p[br.axis] >= br.at && std::abs(p[2 - br.axis] - br.object->position()[2 - br.axis]) < 5;
            ASSERT_FALSE(crossed && red) << "ran a red light at frame " << f;
            const bool waiting = red && component<AIVehicle>("Car0").currentVelocity() == 0 && std::abs(p[br.axis] - br.at) < 8;
            // Counts only the frame in which the wait begins, so a long red is one stop.
            if (waiting && !stoppedHere[b]) ++stopsAtRed;
            stoppedHere[b] = waiting;
        }
        const bool nearStart = std::abs(p.x - 5) < 3 && std::abs(p.z) < 5;
        // A lap counts on entering the start area, not for each frame spent in it.
        if (nearStart && !wasNearStart) ++passes;
        wasNearStart = nearStart;
        last = p;
    }
    EXPECT_GE(passes, 6) << "laps in ten minutes";
    EXPECT_GE(stopsAtRed, 2);
}

// JSON text without the spaces and line breaks between its tokens, so that a fragment can be
// found whatever the file's layout.
std::string compact(const std::string& text) {
    std::string out;
    bool inString = false, escaped = false;
    for (const char ch : text) {
        if (inString) {
            escaped = !escaped && ch == '\\';
            inString = escaped || ch != '"';
        } else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') {
            // Skips the append below, so that "tag": "AI" and "tag":"AI" come out alike.
            continue;
        } else {
            inString = ch == '"';
        }
        out += ch;
    }
    return out;
}

TEST_F(TrafficSceneTest, ScenesWithBrokenTrafficReferencesAreRefused) {
    const std::string good = compact(trafficScene());
    // The second case's replacement closes one component and opens another, so the braces around
    // it still balance and the scene fails for its missing AIVehicle, not for its syntax.
    struct Case {
        std::string from, to, error;
    } cases[] = {
        {R"("name": "CarSlow", "tag": "AI")", R"("name": "CarSlow", "tag": "Untagged")",
         "Traffic/Slow: Vehicles.vehiclePrefab: CarSlow must be tagged \"AI\""},
        {R"("kind": "AIVehicle", "maxVelocity": 50)", R"("kind": "SoundSource", "clip": "x"}, {"kind": "Multa")",
         "Traffic/Fast: Vehicles.vehiclePrefab: CarFast has no AIVehicle"},
        {R"("vehiclesToInstantiate": ["tableSlow", "tableFast"])", R"("vehiclesToInstantiate": [])",
         "Traffic: AIController.vehiclesToInstantiate: has 0 entries"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        const size_t at = bad.find(compact(c.from));
        // Without this stop, a fragment no longer in the scene file would make replace() throw
        // instead of naming the fragment.
        ASSERT_NE(at, std::string::npos) << c.from;
        bad.replace(at, compact(c.from).size(), compact(c.to));
        const auto errors = sceneErrors(bad);
        ASSERT_FALSE(errors.empty()) << c.from;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    // A spawn point moved out from under the controller.
    const std::string orphan =
        R"({"objects": [{"id": "s", "name": "Spawn", "components": [{"kind": "AIInstantiate", "nextWaypoint": "s"}]}]})";
    const auto errors = sceneErrors(orphan);
    // The waypoint points at the spawn object itself, so that reference resolves and the absent
    // controller is the only error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Spawn: AIInstantiate: needs an AIController"), std::string::npos) << errors[0];
}

}  // namespace
