// The sliding window: the slider gets the glass's limits at start, and the glass follows it in
// the same frame along its local z, keeping the reference's x and y.
#include "gadgets/abrirvidro.h"

#include "gadgets/GadgetsFixture.h"
#include "platform/ui/Slider.h"

namespace {

class abrirvidroTest : public GadgetsFixture {};

TEST_F(abrirvidroTest, TheGlassFollowsTheSliderBetweenItsLevelsInTheSameFrame) {
    loadGadgets();
    frames(1);
    Slider& slider = component<Slider>("UI/Window");
    EXPECT_FLOAT_EQ(slider.minValue, 0.1f);
    EXPECT_FLOAT_EQ(slider.maxValue, 0.6f);
    const Vec3 ref = object("Car/WindowRef").localPosition();
    for (float v : {0.0f, 0.35f, 0.6f, 2.0f}) {
        SCOPED_TRACE(v);
        slider.slide(v);
        frames(1);
        const Vec3 p = object("Car/Window").localPosition();
        EXPECT_FLOAT_EQ(p.z, std::clamp(v, 0.1f, 0.6f));
        EXPECT_FLOAT_EQ(p.x, ref.x);
        EXPECT_FLOAT_EQ(p.y, ref.y);
    }
    object("Car/WindowRef").setLocalPosition({5, 5, 5});
    frames(1);
    EXPECT_FLOAT_EQ(object("Car/Window").localPosition().x, ref.x) << "x and y are taken once, at start";
}

}  // namespace
