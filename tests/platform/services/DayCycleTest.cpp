// The day and the weather: the hour runs at the day's length (stopped at 0) and wraps past
// midnight, rain wets the road and takes grip (a car holds a wider line through a turn) while
// clear weather dries it, the lamps come on from dusk to dawn, and a changing sky picks without
// touching the game's random numbers.
#include "platform/services/DayCycle.h"

#include "platform/core/Random.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DayCycleTest : public EngineFixture {
protected:
    DayCycle& day() { return DayCycle::of(*engine); }
    // `seconds` of game time in fixed steps, as the frame loop would run them.
    void run(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / 0.02f)); ++i) day().fixedStep(0.02f);
    }
};

TEST_F(DayCycleTest, TheHourRunsAtTheDaysLengthAndWrapsPastMidnight) {
    EXPECT_FLOAT_EQ(day().hours(), DayCycle::StartHours);
    EXPECT_FLOAT_EQ(day().dayMinutes(), DayCycle::LongestDay);
    struct Case {
        float minutes, from, seconds, to;
    } cases[] = {
        {24, 13, 60, 14},      // a 24-minute day: an hour a minute
        {12, 13, 60, 15},      // twice as fast
        {1, 13, 30, 1},        // half a one-minute day: twelve hours on
        {0, 13, 600, 13},      // stopped
        {24, 23.5f, 60, 0.5f}  // past midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        day().setDayMinutes(c.minutes);
        day().setHours(c.from);
        run(c.seconds);
        EXPECT_NEAR(day().hours(), c.to, 0.01);
        EXPECT_GE(day().hours(), 0.0f);
        EXPECT_LT(day().hours(), 24.0f);
    }
    // Out of range: kept within bounds; not a number: nothing changes.
    day().setDayMinutes(90);
    EXPECT_FLOAT_EQ(day().dayMinutes(), 24);
    day().setDayMinutes(-3);
    EXPECT_FLOAT_EQ(day().dayMinutes(), 0);
    day().setDayMinutes(NAN);
    EXPECT_FLOAT_EQ(day().dayMinutes(), 0);
    day().setHours(-1);
    EXPECT_FLOAT_EQ(day().hours(), 23);
    day().setHours(NAN);
    EXPECT_FLOAT_EQ(day().hours(), 23);
}

TEST_F(DayCycleTest, TheEnginesOwnDayTurnsWithItsFrames) {
    loadScene("empty", R"({"objects": []})");
    DayCycle::of(*engine).setHours(6);
    frames(60 * 30);  // half a minute of a 24-minute day
    EXPECT_NEAR(DayCycle::of(*engine).hours(), 6.5, 0.02);
}

TEST_F(DayCycleTest, RainWetsTheRoadAndTakesGripAndClearWeatherDriesIt) {
    EXPECT_FLOAT_EQ(day().gripFactor(), 1);
    day().setWeather(Weather::Rain);
    run(DayCycle::SoakSeconds / 2);
    EXPECT_NEAR(day().wetness(), 0.5, 0.01);
    run(DayCycle::SoakSeconds);
    EXPECT_FLOAT_EQ(day().wetness(), 1);
    EXPECT_FLOAT_EQ(day().gripFactor(), DayCycle::WetGrip);
    // Fog and cloud do not wet the road; it dries, slowly.
    day().setWeather(Weather::Fog);
    run(DayCycle::DrySeconds / 2);
    EXPECT_NEAR(day().wetness(), 0.5, 0.01);
    EXPECT_GT(day().gripFactor(), DayCycle::WetGrip);
    EXPECT_LT(day().gripFactor(), 1);
    run(DayCycle::DrySeconds);
    EXPECT_FLOAT_EQ(day().gripFactor(), 1);
}

// A car on a long flat road turned hard at 60 km/h: on a soaked road it holds a wider line.
TEST_F(DayCycleTest, OnASoakedRoadTheCarHoldsAWiderLineThroughATurn) {
    const char* const road = R"({"objects": [
      {"id": "road", "name": "Road", "position": [0, -0.5, 450], "components": [{"kind": "BoxCollider", "size": [100, 1, 1000]}]},
      {"id": "car", "name": "Car", "layer": 9, "position": [0, 0.7, 0], "components": [
        {"kind": "Rigidbody", "mass": 1200}, {"kind": "BoxCollider", "size": [1.8, 1.2, 4.2]},
        {"kind": "VehicleController", "motorForce": 5000, "brakeForce": 11000, "topSpeed": 150}],
       "children": [
        {"id": "fl", "name": "FL", "position": [-0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
        {"id": "fr", "name": "FR", "position": [0.8, -0.2, 1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
        {"id": "rl", "name": "RL", "position": [-0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]},
        {"id": "rr", "name": "RR", "position": [0.8, -0.2, -1.3], "components": [{"kind": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.3}]}]}]})";
    // Full lock at 60 km/h for a second: how far the car comes off its line.
    const auto sideways = [&](float wetness) {
        restart();
        loadScene("road", road);
        frames(1);
        DayCycle::of(*engine).setWetness(wetness);
        VehicleController& car = component<VehicleController>("Car");
        car.setInput(1, 0);
        for (int i = 0; i < 60 * 30 && car.speed() < 60; ++i) frames(1);
        car.setInput(0.3f, 1);
        frames(60);
        return object("Car").position().x;
    };
    const float dry = sideways(0), wet = sideways(1);
    EXPECT_GT(std::abs(dry), std::abs(wet) * 1.15f) << wet << " m wet against " << dry << " m dry";
}

TEST_F(DayCycleTest, LampsAreOnFromDuskToDawn) {
    struct Case {
        float hours;
        bool lamps;
    } cases[] = {{0, true}, {4, true}, {6, true}, {8, false}, {12, false}, {16, false}, {18, true}, {21, true}};
    for (const Case& c : cases) {
        day().setHours(c.hours);
        EXPECT_EQ(day().lampsOn(), c.lamps) << c.hours;
    }
    day().setHours(0);
    EXPECT_FLOAT_EQ(day().darkness(), 1);
    day().setHours(12);
    EXPECT_FLOAT_EQ(day().darkness(), 0);
}

TEST_F(DayCycleTest, AChangingSkyPicksEveryFewHoursAndLeavesTheGamesRandomNumbersAlone) {
    Random reference(1);
    day().setChanging(true);
    day().setDayMinutes(1);  // an hour every 2.5 s
    int changes = 0;
    Weather last = day().weather();
    for (int i = 0; i < 40; ++i) {
        run(2.5f * DayCycle::WeatherChangeHours);
        changes += day().weather() != last;
        last = day().weather();
    }
    EXPECT_GT(changes, 5);
    EXPECT_EQ(engine->random().range(0, 1000000), reference.range(0, 1000000));
    // Names for the settings, both ways.
    for (Weather w : {Weather::Clear, Weather::Overcast, Weather::Rain, Weather::Fog}) EXPECT_EQ(DayCycle::parse(DayCycle::code(w)), w);
    EXPECT_FALSE(DayCycle::parse("snow"));
}

}  // namespace
