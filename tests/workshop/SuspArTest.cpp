// The ride height: offsets from the first wheel's starting length, kept within 0 to 10, and
// a new slider range that shows one frame later.
#include "workshop/SuspAr.h"

#include "platform/physics/WheelCollider.h"
#include "platform/ui/Slider.h"
#include "workshop/WorkshopFixture.h"

namespace {

// Drives the ride-height slider and reads the suspension length of the wheels. At start the first
// wheel's length becomes the base for all wheels and the slider goes to zero; from then on each
// frame sets base plus slider. Tests therefore set lengths before the first frame and move the
// slider after it.
class SuspArTest : public WorkshopFixture {
protected:
    SuspAr& height() { return component<SuspAr>("Garage/RideHeight"); }
    Slider& slider() { return component<Slider>("UI/Workshop/Height"); }
};

TEST_F(SuspArTest, EveryWheelGetsTheStartingLengthPlusTheSliderWithinZeroToTen) {
    struct Case {
        float base, slider, length;
    };
    // 0.3 + 0.2 gives 0.5, 0.3 - 0.5 would be -0.2 and stops at 0, and 9 + 4 would be 13 and stops
    // at 10.
    for (const Case& c : {Case{0.3f, 0.2f, 0.5f}, Case{0.3f, -0.5f, 0.0f}, Case{9.0f, 4.0f, 10.0f}}) {
        SCOPED_TRACE("base " + std::to_string(c.base) + ", slider " + std::to_string(c.slider));
        restart();
        SetUp();
        for (const auto& wheel : height().rodas) wheel->suspensionDistance = c.base;
        frames(1);
        ASSERT_TRUE(slider().slide(c.slider));
        frames(1);
        for (const auto& wheel : height().rodas) EXPECT_FLOAT_EQ(wheel->suspensionDistance, c.length) << wheel->object().path();
    }
}

TEST_F(SuspArTest, StartingAgainTakesTheLengthAtThatMomentAndPutsTheSliderAtZero) {
    frames(1);
    slider().slide(2);
    frames(1);
    const Ref<WheelCollider> first = height().rodas.front();
    ASSERT_FLOAT_EQ(first->suspensionDistance, 2.3f);
    restart();
    SetUp();
    // Only the first wheel is changed, so a length of 1 on the others must come from it.
    height().rodas.front()->suspensionDistance = 1;
    frames(2);
    EXPECT_EQ(slider().value(), 0);
    for (const auto& wheel : height().rodas) EXPECT_FLOAT_EQ(wheel->suspensionDistance, 1) << "every wheel follows the first";
}

TEST_F(SuspArTest, ANewRangeReachesTheHeightOneFrameLater) {
    frames(1);
    slider().slide(4);
    frames(1);
    // With a base of 0.3, the old slider value 4 still gives 4.3 in this frame and the clamped 1
    // gives 1.3 in the next.
    height().max = 1;
    frames(1);
    EXPECT_EQ(slider().value(), 1) << "the slider is clamped to its new range at once";
    EXPECT_FLOAT_EQ(height().rodas.front()->suspensionDistance, 4.3f) << "but this frame used the value read before";
    frames(1);
    EXPECT_FLOAT_EQ(height().rodas.front()->suspensionDistance, 1.3f);
}

}  // namespace
