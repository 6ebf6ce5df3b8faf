// The master volume: every start sets the slider to half, and the slider is the listener's volume.
#include "gadgets/volumecamera.h"

#include "gadgets/GadgetsFixture.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Slider.h"

namespace {

class volumecameraTest : public GadgetsFixture {};

TEST_F(volumecameraTest, EachStartSetsHalfVolumeAndTheSliderDrivesTheListener) {
    loadGadgets();
    EXPECT_EQ(component<Slider>("UI/Volume").value(), 1) << "the scene's value, before start";
    frames(1);
    EXPECT_EQ(component<Slider>("UI/Volume").value(), 0.5f);
    EXPECT_EQ(audio::listenerVolume(*engine), 0.5f);
    component<Slider>("UI/Volume").slide(0.2f);
    frames(1);
    EXPECT_FLOAT_EQ(audio::listenerVolume(*engine), 0.2f);

    ASSERT_TRUE(engine->loadSceneNow("gadgets"));
    frames(1);
    EXPECT_EQ(audio::listenerVolume(*engine), 0.5f) << "a new start of the scene resets it";
}

}  // namespace
