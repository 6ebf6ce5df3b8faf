// A car's sounds on a straight road: the engine's pitch rises with the speed in every gear and
// drops at each change up, the engine is silent while nobody drives, the tyres squeal only
// while the car slides, a wall is heard, and the horn.
#include "gadgets/SomDoCarro.h"

#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const Road = R"({"objects": [
  {"id": "road", "name": "Road", "tag": "Pista", "position": [0, -0.5, 1950], "components": [{"kind": "BoxCollider", "size": [400, 1, 4000]}]},
  {"id": "wall", "name": "Wall", "position": [-60, 1, 0], "components": [{"kind": "BoxCollider", "size": [1, 2, 20]}]},
  {"id": "car", "name": "Car", "tag": "Player", "layer": 9, "position": [0, 0.7, 0], "components": [
    {"kind": "Rigidbody", "mass": 1200}, {"kind": "BoxCollider", "size": [1.8, 1.2, 4.2]},
    {"kind": "VehicleController", "motorForce": 6000, "brakeForce": 11000, "topSpeed": 150},
    {"kind": "SomDoCarro", "motor": "engine", "pneus": "tyres", "batida": "crash", "buzina": "horn"}],
   "children": [
    {"id": "engine", "name": "Engine", "components": [{"kind": "SoundSource", "clip": "motor", "loop": true}]},
    {"id": "tyres", "name": "Tyres", "components": [{"kind": "SoundSource", "clip": "tyre_squeal", "loop": true}]},
    {"id": "crash", "name": "Crash", "components": [{"kind": "SoundSource", "clip": "crash"}]},
    {"id": "horn", "name": "Horn", "components": [{"kind": "SoundSource", "clip": "horn"}]},
    {"id": "fl", "name": "FL", "position": [-0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "fr", "name": "FR", "position": [0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "rl", "name": "RL", "position": [-0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
    {"id": "rr", "name": "RR", "position": [0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]}]}]})";

class SomDoCarroTest : public EngineFixture {
protected:
    void SetUp() override {
        loadScene("road", Road);
        frames(30);  // settled on its wheels
    }
    VehicleController& car() { return component<VehicleController>("Car"); }
    SomDoCarro& sounds() { return component<SomDoCarro>("Car"); }
    SoundSource& source(const char* name) { return component<SoundSource>(std::string("Car/") + name); }
};

TEST_F(SomDoCarroTest, ThePitchRisesWithTheSpeedInEveryGearAndDropsAtEachChangeUp) {
    EXPECT_TRUE(source("Engine").isPlaying()) << "idling while in use";
    const float idle = source("Engine").pitch;
    EXPECT_NEAR(idle, 850.0f / 1200, 0.05f);
    struct Sample {
        float kmh, pitch;
        int gear;
    };
    std::vector<Sample> run;
    car().setInput(1, 0);
    for (int f = 0; f < 60 * 40; ++f) {
        frames(1);
        run.push_back({car().speed(), source("Engine").pitch, sounds().marcha});
    }
    EXPECT_GT(run.back().kmh, 110);
    EXPECT_GE(run.back().gear, 4) << "through the gears";
    int changes = 0;
    size_t inGearSince = 0;
    for (size_t i = 1; i < run.size(); ++i) {
        if (run[i].gear != run[i - 1].gear) inGearSince = i;
        if (run[i].gear > run[i - 1].gear) {
            ++changes;
            // A change up: within a quarter of a second the revs have fallen.
            EXPECT_LT(run[std::min(i + 15, run.size() - 1)].pitch, run[i - 1].pitch * 0.9f) << "at " << run[i].kmh << " km/h";
        }
        // Settled in a gear (half a second in it), twenty frames later and faster: higher.
        const Sample &a = run[i >= 20 ? i - 20 : 0], &b = run[i];
        if (i >= inGearSince + 50 && b.kmh > a.kmh + 1 && b.kmh > 15) {
            EXPECT_GT(b.pitch, a.pitch) << "gear " << b.gear << " at " << b.kmh << " km/h";
        }
    }
    EXPECT_GE(changes, 3);
    EXPECT_LE(run.back().pitch, 6000.0f / 1200 + 1e-3f);
    EXPECT_GT(source("Engine").volume, 0.6f) << "louder under throttle";

    // Off the pedal the engine quietens; with nobody to drive it, it is silent.
    car().setInput(0, 0);
    frames(30);
    EXPECT_LT(source("Engine").volume, 0.6f);
    car().inputEnabled = false;
    frames(2);
    EXPECT_FALSE(source("Engine").isPlaying());
}

TEST_F(SomDoCarroTest, TheTyresSquealOnlyWhileTheCarSlides) {
    car().setInput(1, 0);
    frames(120);
    EXPECT_FALSE(source("Tyres").isPlaying()) << "straight ahead, no slide";
    Rigidbody& body = component<Rigidbody>("Car");
    body.setVelocity(body.velocity() + object("Car").right() * 9.0f);
    frames(3);
    EXPECT_TRUE(source("Tyres").isPlaying());
    EXPECT_GT(source("Tyres").volume, 0.1f);
    car().setInput(-1, 0);
    frames(180);
    EXPECT_FALSE(source("Tyres").isPlaying()) << "gripping again, and stopped";
}

TEST_F(SomDoCarroTest, AWallIsHeardAndSoIsTheHorn) {
    EXPECT_FALSE(source("Crash").isPlaying());
    object("Car").setRotation(math::euler(0, -90, 0));
    car().setInput(1, 0);
    bool heard = false;
    for (int f = 0; f < 60 * 12 && !heard; ++f) {
        frames(1);
        heard = source("Crash").isPlaying();
    }
    EXPECT_TRUE(heard) << "driven into the wall";
    EXPECT_GT(source("Crash").volume, 0.25f);

    sounds().Buzinar();
    frames(1);
    EXPECT_TRUE(source("Horn").isPlaying());
    EXPECT_EQ(sounds().buzinadas, 1);
}

}  // namespace

namespace {

// A traffic car has no controls: its revs follow how fast it moves, and its engine sound is
// its own to start and stop (it stops while the car is broken down).
class SomDoCarroTrafficTest : public EngineFixture {};

TEST_F(SomDoCarroTrafficTest, ATrafficCarsRevsFollowItsMovesAndItsEngineIsItsOwn) {
    loadScene("traffic", R"({"objects": [{"id": "car", "name": "Car", "tag": "AI", "components": [
        {"kind": "SoundSource", "clip": "motor", "loop": true, "playOnAwake": true}, {"kind": "SomDoCarro", "motor": "car"}]}]})");
    frames(2);
    SoundSource& engine = component<SoundSource>("Car");
    const float idle = engine.pitch;
    for (int i = 0; i < 60; ++i) {
        object("Car").setPosition({0, 0, float(i) * 0.2f});  // 12 m/s
        frames(1);
    }
    EXPECT_GT(engine.pitch, idle * 1.5f);
    engine.stop();
    frames(10);
    EXPECT_FALSE(engine.isPlaying()) << "not started again behind its owner's back";
}

}  // namespace

namespace {

// An engine with a key of its own (the motorbike's engine button plays and stops it): getting
// on starts nothing, and once the key has started it, its pitch follows the revs as a car's does.
class SomDoCarroKeyTest : public EngineFixture {};

TEST_F(SomDoCarroKeyTest, AKeyedEngineIsStartedByItsKeyAloneAndThenFollowsTheRevs) {
    std::string scene = Road;
    const std::string sounds = R"("buzina": "horn"})";
    scene.replace(scene.find(sounds), sounds.size(), R"("buzina": "horn", "chave": true, "rotacaoMaxima": 9000, "rotacaoDoSom": 1800})");
    loadScene("road", scene);
    frames(30);
    SoundSource& engine = component<SoundSource>("Car/Engine");
    EXPECT_FALSE(engine.isPlaying()) << "in use, but the key is off";
    engine.play();  // the key
    frames(2);
    const float idle = engine.pitch;
    component<VehicleController>("Car").setInput(1, 0);
    float highest = idle;
    for (int f = 0; f < 60 * 8; ++f) {
        frames(1);
        highest = std::max(highest, engine.pitch);
    }
    EXPECT_GT(component<VehicleController>("Car").speed(), 60);
    EXPECT_GT(highest, idle * 3) << "revved up through the gears";
    EXPECT_GE(component<SomDoCarro>("Car").marcha, 3);
    engine.stop();  // the key again
    frames(10);
    EXPECT_FALSE(engine.isPlaying()) << "not started again behind its key's back";
}

}  // namespace
