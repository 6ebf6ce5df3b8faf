// The stereo's controls: the slider sets the stereo's own level under the master volume, which
// it never touches; the switch turns the stereo on and off; both hold in the next scene.
#include "gadgets/volumecamera.h"

#include "platform/audio/Audio.h"
#include "platform/audio/SoundSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "support/EngineFixture.h"

namespace {

const char* const StereoScene = R"({"objects": [
  {"id": "stereo", "name": "Stereo", "components": [{"kind": "SoundSource", "clip": "music_loop", "loop": true, "volume": 0.4}]},
  {"id": "slider", "name": "Volume", "components": [{"kind": "Slider", "value": 1},
    {"kind": "volumecamera", "slidervolumec1": "slider", "som": "stereo", "botao": "switch"}]},
  {"id": "switch", "name": "Switch", "components": [{"kind": "Button", "onClick": [{"target": "slider", "call": "volumecamera.LigarDesligar"}]}]}]})";

class volumecameraTest : public EngineFixture {
protected:
    SoundSource& stereo() { return component<SoundSource>("Stereo"); }
    Slider& slider() { return component<Slider>("Volume"); }
};

TEST_F(volumecameraTest, TheSliderScalesTheStereoUnderTheMasterVolumeAndBothControlsHoldAcrossScenes) {
    audio::setListenerVolume(*engine, 0.7f);  // the pause menu's choice
    loadScene("stereo", StereoScene);
    frames(1);
    EXPECT_EQ(slider().value(), 0.5f) << "a new run's stereo starts at half";
    EXPECT_FALSE(stereo().isPlaying()) << "the stereo waits for its switch";
    EXPECT_FALSE(component<Button>("Switch").lit);
    ASSERT_TRUE(component<Button>("Switch").click());
    frames(1);
    EXPECT_TRUE(stereo().isPlaying());
    EXPECT_TRUE(component<Button>("Switch").lit);
    slider().slide(0.2f);
    frames(1);
    EXPECT_FLOAT_EQ(stereo().playerVolume, 0.2f);
    EXPECT_FLOAT_EQ(stereo().volume, 0.4f) << "the scene's own volume stays (the doors change it)";
    EXPECT_FLOAT_EQ(audio::listenerVolume(*engine), 0.7f) << "the master volume is not the slider's";

    // The next scene with the stereo starts where the player left it.
    loadScene("stereo", StereoScene);
    frames(1);
    EXPECT_FLOAT_EQ(slider().value(), 0.2f);
    EXPECT_FLOAT_EQ(stereo().playerVolume, 0.2f);
    EXPECT_TRUE(stereo().isPlaying());
    EXPECT_FLOAT_EQ(audio::listenerVolume(*engine), 0.7f);
    ASSERT_TRUE(component<Button>("Switch").click());
    frames(1);
    EXPECT_FALSE(stereo().isPlaying());
    EXPECT_FALSE(component<Button>("Switch").lit);
}

}  // namespace
