// Sliders: values kept within range, and notifications only on a change.
#include "platform/ui/Slider.h"

#include "support/EngineFixture.h"
#include "UiTarget.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets Slider values from the scene, from code and by a drag, and checks which of them notify. The
// constructor loads a fractional slider from 0 to 10 and a whole-number one from 1 to 5, both
// bound to a UiTarget that records its calls. Code listeners are checked beside these bindings,
// since both are told of a change.
class SliderTest : public EngineFixture {
protected:
    SliderTest() {
        UiTarget::registerKind();
        loadScene("s", R"({"objects": [
            {"id": "volume", "name": "Volume", "components": [{"kind": "Slider", "minValue": 0, "maxValue": 10, "value": 15,
                "onValueChanged": [{"target": "target", "call": "UiTarget.Amount"}, {"target": "target", "call": "UiTarget.Say", "arg": "moved"}]}]},
            {"id": "level", "name": "Level", "components": [{"kind": "Slider", "minValue": 1, "maxValue": 5, "wholeNumbers": true,
                "onValueChanged": [{"target": "target", "call": "UiTarget.Count"}]}]},
            {"id": "target", "name": "Target", "components": [{"kind": "UiTarget"}]}]})");
        frames(1);
    }
    Slider& volume() { return component<Slider>("Volume"); }
    Slider& level() { return component<Slider>("Level"); }
};

TEST_F(SliderTest, ASliderKeepsItsValueWithinItsRange) {
    EXPECT_EQ(volume().value(), 10) << "the scene's value, clamped";
    // The scene gives Level no value, and it starts at its lower bound.
    EXPECT_EQ(level().value(), 1);
    struct Case {
        const char* slider;
        float set, value;
    };
    // Level rounds to the nearest whole number, 3.6 to 4 and 3.4 to 3. Volume stands at 10 when
    // NAN is set, so the 0 shows that NAN goes to the minimum and does not keep the old value.
    const Case cases[] = {
        {"Volume", -5, 0},  {"Volume", 3.25f, 3.25f}, {"Volume", 15, 10}, {"Volume", NAN, 0},
        {"Level", 3.6f, 4}, {"Level", 3.4f, 3},       {"Level", -2, 1},   {"Level", 9, 5},
    };
    for (const Case& c : cases) {
        Slider& s = component<Slider>(c.slider);
        s.setValue(c.set);
        EXPECT_EQ(s.value(), c.value) << c.slider << " set to " << c.set;
    }
}

TEST_F(SliderTest, ASliderNotifiesOnlyWhenItsValueChanges) {
    std::vector<float> heard;
    volume().addListener(component<UiTarget>("Target"), [&](float v) { heard.push_back(v); });
    volume().setValue(4);
    EXPECT_THAT(UiTarget::calls, ElementsAre("Amount 4", "Say moved")) << "bindings without an argument get the value";
    EXPECT_THAT(heard, ElementsAre(4));

    UiTarget::calls.clear();
    // Of the four settings that follow, only the 10 notifies: 4 is the present value, 25 clamps to
    // no change, and the last is silent by request.
    volume().setValue(4);
    volume().setValue(10);
    volume().setValue(25);  // clamps to the 10 it already has
    volume().setValueWithoutNotify(2);
    EXPECT_EQ(volume().value(), 2);
    EXPECT_THAT(UiTarget::calls, ElementsAre("Amount 10", "Say moved"));
    // This list is not cleared between the steps, so it still begins with the first 4.
    EXPECT_THAT(heard, ElementsAre(4, 10));

    UiTarget::calls.clear();
    // The value is 2 from the silent setting, outside the new range, so it drops to 1 and notifies
    // like any other change.
    volume().setRange(0, 1);  // narrowing the range moves the value
    EXPECT_EQ(volume().value(), 1);
    EXPECT_THAT(UiTarget::calls, ElementsAre("Amount 1", "Say moved"));
}

TEST_F(SliderTest, AWholeNumberSliderHandsItsValueToAnIntegerOperation) {
    level().setValue(3);
    // The slider holds a float, but Count receives the whole number 3.
    EXPECT_THAT(UiTarget::calls, ElementsAre("Count 3"));
}

TEST_F(SliderTest, ADragDoesNothingWhenTheSliderIsHiddenOrSwitchedOff) {
    volume().setEnabled(false);
    EXPECT_FALSE(volume().slide(3));
    volume().setEnabled(true);
    object("Volume").setActive(false);
    EXPECT_FALSE(volume().slide(3));
    // Still the clamped value from loading, as both drags were refused.
    EXPECT_EQ(volume().value(), 10);
    EXPECT_THAT(UiTarget::calls, IsEmpty());
    // Shown and enabled again, the slider takes the same drag it refused before.
    object("Volume").setActive(true);
    EXPECT_TRUE(volume().slide(3));
    EXPECT_EQ(volume().value(), 3);
}

}  // namespace
