// The world shift: objects move back by the horizontal drift once it is strictly beyond the threshold.
#include "navigation/FloatingOrigin.h"

#include "support/EngineFixture.h"

namespace {

class FloatingOriginTest : public EngineFixture {};

TEST_F(FloatingOriginTest, ShiftsTheObjectsBackOnlyBeyondTheThreshold) {
    const struct {
        const char* behaviour;
        Vec3 drift;
        Vec3 other;  // where the other object ends up from (10, 7, 10)
    } cases[] = {
        {"a horizontal length of exactly 5 is tolerated", {3, 100, 4}, {10, 7, 10}},
        {"just beyond it every object moves back; heights stay", {3, 100, 4.1f}, {7, 7, 5.9f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        loadScene("shift", R"({"objects": [
            {"id": "car", "name": "Car", "components": [{"kind": "FloatingOrigin", "objects": ["car", "house"]}]},
            {"id": "house", "name": "House", "position": [10, 7, 10]}]})");
        object("Car").setPosition(c.drift);
        frames(2);  // the first physics step comes at 0.02 s
        EXPECT_EQ(object("House").position(), c.other);
        // The shift moved the car too, so it does not repeat.
        frames(5);
        EXPECT_EQ(object("House").position(), c.other);
    }
}

TEST_F(FloatingOriginTest, AnObjectThatIsNotShiftedKeepsTheShiftRepeatingEveryStep) {
    loadScene("shift", R"({"objects": [
        {"id": "car", "name": "Car", "position": [6, 0, 0], "components": [{"kind": "FloatingOrigin", "objects": ["house"]}]},
        {"id": "house", "name": "House"}]})");
    frames(1);  // 1/60 s: before the first physics step
    const float before = object("House").position().x;
    engine->runFrame(0.1f);  // five physics steps
    EXPECT_FLOAT_EQ(object("House").position().x, before - 30);
}

}  // namespace
