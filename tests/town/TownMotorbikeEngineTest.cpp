// The town's motorbike: its engine is silent until its button starts it, then one engine sound
// whose pitch rises as it is ridden up through the gears, silent again once switched off.
#include "gadgets/SomDoCarro.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cstdio>

namespace {

// Takes the motorbike once through its sound cycle: the walker gets on, the engine button starts
// the sound, full throttle raises its pitch, and the same button stops it. The order matters,
// since each step starts from the state the last one left and the peak pitch is measured against
// the idle one.
class TownMotorbikeEngineTest : public EngineFixture {
protected:
    void SetUp() override {
        loadSceneFile("cidade");
        frames(1);
    }
    bool click(const std::string& path) { return component<Button>(path).click(); }
};

TEST_F(TownMotorbikeEngineTest, SilentUntilStartedThenItsPitchRisesWithTheRide) {
    object("Walking/Person").setPosition(object("Moto").position() + Vec3{1, 0, 0});
    // These frames let the scene react to the walker's new place before the button is clicked.
    frames(3);
    ASSERT_TRUE(click("Moto/GetOnZone/GetOn/GetOn"));
    frames(30);
    SoundSource& engine = component<SoundSource>("Moto/Sounds/Engine1");
    EXPECT_FALSE(engine.isPlaying()) << "on the motorbike, engine off";
    ASSERT_TRUE(click("UI/MotoUI/Engine"));
    frames(60);
    ASSERT_TRUE(engine.isPlaying()) << "started by its button";
    const float idle = engine.pitch;
    component<VehicleController>("Moto").setInput(1, 0);
    float highest = idle;
    for (int f = 0; f < 60 * 6; ++f) {
        frames(1);
        // The peak is kept because the last frame's pitch need not be the highest; an idle of 0.4,
        // for example, would need a peak above 1.0 to pass.
        highest = std::max(highest, engine.pitch);
    }
    EXPECT_GT(component<VehicleController>("Moto").speed(), 40);
    EXPECT_GT(highest, idle * 2.5f) << "the revs rise with the ride";
    std::printf("motorbike engine pitch: idle %.2f, highest %.2f\n", idle, highest);
    EXPECT_GE(component<SomDoCarro>("Moto").marcha, 2);
    component<VehicleController>("Moto").setInput(0, 0);
    ASSERT_TRUE(click("UI/MotoUI/Engine"));
    frames(5);
    EXPECT_FALSE(engine.isPlaying()) << "switched off";
}

}  // namespace
