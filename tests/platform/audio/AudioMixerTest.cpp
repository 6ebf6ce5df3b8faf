// The mixer on the silent device: one-shot sounds end with their clip, loops wrap, playback
// follows game time exactly, spectra show what is played, the listener's volume, and bad clips;
// on a heard device, the master bus's limit and the fall of a sound with distance.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/Audio.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace {

// Drives the mixer through whole engine frames and reads back what a sound source did. A test puts
// a clip in the shared SoundLibrary, names it on a source and calls play; frames(n) then advances
// game time, which makes the mixer render. Results come from isPlaying, playbackPosition and
// getSpectrumData, none of which needs an audible device. The voice budget test also needs the
// mixed output, so it replaces the silent device with one that keeps the last block.
const char* const SourceScene = R"({"objects": [
  {"id": "radio", "name": "Radio", "components": [{"kind": "SoundSource"}]}]})";

class AudioMixerTest : public EngineFixture {
protected:
    void SetUp() override { loadScene("radio", SourceScene); }
    // The library is global and outlives a test's engine, so the clip has to be taken out or the
    // next test would find it there.
    void TearDown() override { SoundLibrary::global().remove("test-clip"); }
    SoundSource& radio() { return component<SoundSource>("Radio"); }
    AudioMixer& mixer() { return *AudioMixer::of(*engine); }
    // The source holds only the clip's name, so the clip goes into the library before play is
    // called. A later call puts a new clip under the same name, which the spectrum test relies on
    // for each of its frequencies.
    void playClip(std::shared_ptr<const AudioClip> clip, bool loop) {
        SoundLibrary::global().add("test-clip", std::move(clip));
        radio().clip = "test-clip";
        radio().loop = loop;
        radio().play();
    }
};

TEST_F(AudioMixerTest, ASilentDeviceRendersExactlyTheFramesGameTimeCovers) {
    EXPECT_TRUE(mixer().device().silent());
    EXPECT_EQ(audio::outputSampleRate(*engine), 48000);
    frameTime = 1.0f / 60;
    // Each step of 1/60 s is 800 sample frames at 48 kHz, and 600 steps make 480000.
    frames(600);
    EXPECT_EQ(mixer().framesRendered(), 480000u) << "ten seconds at 48 kHz, no drift";
    frameTime = 0.013f;
    // 0.013 s is 624 sample frames, so 1000 steps add 624000. The comparison has no tolerance: one
    // frame lost or added by rounding a step would show.
    frames(1000);
    EXPECT_EQ(mixer().framesRendered(), 480000u + 624000u);
}

TEST_F(AudioMixerTest, AOneShotStopsPlayingWhenItsClipEnds) {
    // Half a second at 24 kHz: 30 frames of 1/60 s.
    playClip(AudioClip::sine(24000, 440, 0.5f, 0.5), false);
    frames(29);
    EXPECT_TRUE(radio().isPlaying());
    EXPECT_NEAR(radio().playbackPosition(), 29.0 / 60, 1e-4);
    // The 30th frame reaches 0.5 s, the end of the clip, which both stops the source and sets its
    // position back to 0.
    frames(1);
    EXPECT_FALSE(radio().isPlaying());
    EXPECT_EQ(radio().playbackPosition(), 0);
    radio().play();
    frames(1);
    EXPECT_TRUE(radio().isPlaying()) << "it plays again from the start";
}

TEST_F(AudioMixerTest, ALoopWrapsAndKeepsPlaying) {
    playClip(AudioClip::sine(48000, 100, 0.5f, 0.25), true);
    frames(20);  // 1/3 s: once round and 1/12 s into the second
    EXPECT_TRUE(radio().isPlaying());
    EXPECT_NEAR(radio().playbackPosition(), 1.0 / 3 - 0.25, 1e-4);
}

TEST_F(AudioMixerTest, TheSpectrumOfASinePeaksAtItsFrequencyWithinOneBin) {
    // 1024 bins cover 0 to 24000 Hz, half the output rate, so each is about 23.4 Hz wide. 440 Hz
    // lies at 18.8 bins; a peak in bin 18 or 19 is within one width of it.
    const float bin = 24000.0f / 1024;
    for (float hz : {62.0f, 440.0f, 1000.0f, 5123.0f}) {
        SCOPED_TRACE(hz);
        playClip(AudioClip::sine(22050, hz, 0.8f, 1.0), true);  // played at 48 kHz
        frames(5);
        std::vector<float> spectrum(1024);
        radio().getSpectrumData(spectrum, 0);
        const auto peak = size_t(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
        EXPECT_NEAR(float(peak) * bin, hz, bin);
        // A tone between two bins spreads over its neighbours, so its peak falls short of the
        // clip's 0.8; half of that is enough here.
        EXPECT_GT(spectrum[peak], 0.4f);
    }
}

TEST_F(AudioMixerTest, TheSpectrumIsOfWhatThisSourcePlaysAfterItsVolume) {
    playClip(AudioClip::sine(48000, 937.5f, 1.0f, 1.0), true);  // bin 40 exactly
    radio().volume = 0.5f;
    audio::setListenerVolume(*engine, 0.1f);
    std::vector<float> spectrum(256);
    radio().getSpectrumData(spectrum, 0);
    EXPECT_EQ(*std::max_element(spectrum.begin(), spectrum.end()), 0) << "nothing has been played yet";
    frames(3);
    radio().getSpectrumData(spectrum, 1);
    // 256 bins are 93.75 Hz wide, which puts 937.5 Hz on bin 10. The clip's amplitude 1 times the
    // source's 0.5 gives 0.5; with the listener's 0.1 counted in, it would be 0.05.
    EXPECT_NEAR(spectrum[10], 0.5f, 1e-3) << "the source's volume counts, the listener's does not";
    radio().stop();
    radio().getSpectrumData(spectrum, 0);
    EXPECT_EQ(*std::max_element(spectrum.begin(), spectrum.end()), 0) << "a stopped source shows silence";
    // 1000 is not a power of two, unlike the 256, 512 and 1024 used elsewhere, and is refused with
    // an exception.
    std::vector<float> odd(1000);
    EXPECT_THROW(radio().getSpectrumData(odd, 0), std::invalid_argument);
}

TEST_F(AudioMixerTest, TheListenerVolumeStaysWithinZeroAndOne) {
    // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
    // would let it through; it has to end as 0.
    for (auto [set, want] : {std::pair{0.3f, 0.3f}, {-1.0f, 0.0f}, {4.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
        audio::setListenerVolume(*engine, set);
        EXPECT_EQ(audio::listenerVolume(*engine), want) << set;
    }
}

TEST_F(AudioMixerTest, HidingASourceStopsItAndPlayOnAwakePlaysItAgainWhenShown) {
    playClip(AudioClip::sine(48000, 100, 0.5f, 2.0), true);
    radio().playOnAwake = true;
    // Ten frames move the position well away from 0 but not to the end of the 2 s clip, so the 0
    // read at the end shows a restart, not a resumed sound.
    frames(10);
    object("Radio").setActive(false);
    EXPECT_FALSE(radio().isPlaying());
    object("Radio").setActive(true);
    EXPECT_TRUE(radio().isPlaying());
    EXPECT_EQ(radio().playbackPosition(), 0);
}

TEST_F(AudioMixerTest, AMissingOrBadClipIsASceneErrorAndAtRunTimeEndsTheSoundWithOneError) {
    const auto errors = sceneErrors(R"({"objects": [
      {"id": "a", "name": "A", "components": [{"kind": "SoundSource", "clip": "no_such_sound"}]},
      {"id": "b", "name": "B", "components": [{"kind": "SoundSource", "clip": "../escape"}]}]})");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("A: SoundSource.clip: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no_such_sound.wav: no such sound file"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("B: SoundSource.clip: \"../escape\" is not a sound name"), std::string::npos) << errors[1];

    // Set from code, the name does not pass through the scene check above, so the failure has to
    // be dealt with while the game runs.
    radio().clip = "no_such_sound";
    radio().play();
    frames(3);
    EXPECT_FALSE(radio().isPlaying());
    radio().play();
    frames(3);
    // Two plays of three frames each leave a single log entry, so replaying a bad clip does not
    // flood the log.
    ASSERT_EQ(loggedErrors().size(), 1u) << "reported once";
    EXPECT_NE(loggedErrors()[0].find("Radio: SoundSource.clip: "), std::string::npos) << loggedErrors()[0];
}

// A device that is heard, and keeps what it is given.
class HeardDevice : public AudioDevice {
public:
    int sampleRate() const override { return 48000; }
    bool silent() const override { return false; }
    // The span does not own its samples, so they are copied. Each call replaces the last block,
    // and the peaks read below are therefore those of the latest frame alone.
    void submit(std::span<const float> stereo) override { last.assign(stereo.begin(), stereo.end()); }
    std::vector<float> last;
};

TEST_F(AudioMixerTest, VoicesBeyondTheBudgetPlayOnUnheardExactlyAsHeardOnesDo) {
    // One-shots of the same clip at growing distances: the nearest are mixed, the rest are
    // not, and every one ends on the same frame, reports the same position and spectrum.
    auto device = std::make_unique<HeardDevice>();
    HeardDevice& heard = *device;
    mixer().useDevice(std::move(device));
    SoundLibrary::global().add("test-clip", AudioClip::sine(22050, 440, 0.5f, 0.75));
    const size_t count = AudioMixer::MixedVoices + 8;
    std::vector<SoundSource*> sources;
    for (size_t i = 0; i < count; ++i) {
        SceneObject& o = engine->createObject("Voice" + std::to_string(i));
        o.setPosition({float(i) * 10, 0, 0});
        SoundSource& s = o.addComponent<SoundSource>();
        s.clip = "test-clip";
        s.volume = 0.5f;
        s.spatial = false;  // heard alike from anywhere: only the budget chooses
        s.play();
        sources.push_back(&s);
    }
    frameTime = 1.0f / 60;
    std::vector<float> nearest(512), farthest(512);
    for (int f = 0; f < 44; ++f) {
        frames(1);
        ASSERT_EQ(sources.front()->isPlaying(), sources.back()->isPlaying()) << f;
        ASSERT_EQ(sources.front()->playbackPosition(), sources.back()->playbackPosition()) << f;
        sources.front()->getSpectrumData(nearest, 0);
        sources.back()->getSpectrumData(farthest, 1);
        ASSERT_EQ(nearest, farthest) << f;
    }
    EXPECT_TRUE(sources.back()->isPlaying());
    // The budget's worth are heard: 24 sines in phase at 0.5 x 0.5 sum far past full scale,
    // and the master bus's limiter holds them at its ceiling.
    const float peak = *std::max_element(heard.last.begin(), heard.last.end());
    EXPECT_NEAR(peak, AudioMixer::Ceiling, 1e-6f);
    audio::setListenerVolume(*engine, 0.1f);
    frames(1);
    EXPECT_NEAR(*std::max_element(heard.last.begin(), heard.last.end()), 0.1f * AudioMixer::Ceiling, 1e-3f);
    frames(2);
    EXPECT_FALSE(sources.front()->isPlaying());
    EXPECT_FALSE(sources.back()->isPlaying()) << "45 frames of 1/60 s end a 0.75 s clip";
}

}  // namespace

namespace {

// The master bus and distance: a quiet sound passes at the bus's headroom untouched, a sum far
// past full scale is held at the ceiling without a sample at full scale, and a source is heard
// at minDistance / distance from the camera, silent past maxDistance.
TEST_F(AudioMixerTest, TheMasterBusNeverReachesFullScaleAndDistanceQuietensASource) {
    auto device = std::make_unique<HeardDevice>();
    HeardDevice& heard = *device;
    mixer().useDevice(std::move(device));
    SceneObject& camera = engine->createObject("Camera");
    camera.addComponent<Camera>();
    SoundLibrary::global().add("test-clip", AudioClip::sine(48000, 375, 1.0f, 10));  // whole cycles a block
    const auto peak = [&] {
        float p = 0;
        for (float s : heard.last) p = std::max(p, std::fabs(s));
        return p;
    };
    radio().clip = "test-clip";
    radio().loop = true;
    radio().volume = 0.5f;
    radio().play();
    frames(3);
    EXPECT_NEAR(peak(), 0.5f * AudioMixer::Headroom, 2e-3f) << "quiet enough: only the headroom";

    std::vector<SoundSource*> loud;
    for (int i = 0; i < 6; ++i) {
        SoundSource& s = engine->createObject("Loud" + std::to_string(i)).addComponent<SoundSource>();
        s.clip = "test-clip";
        s.loop = true;
        s.play();
        loud.push_back(&s);
    }
    mixer().resetMeter();
    frames(30);
    EXPECT_LE(peak(), AudioMixer::Ceiling);
    EXPECT_GT(peak(), 0.8f * AudioMixer::Ceiling) << "limited, not silenced";
    EXPECT_EQ(mixer().meter().atFullScale, 0u);
    for (SoundSource* s : loud) s->stop();

    // 40 m away with the default 10 m: a quarter as loud; past 120 m: nothing.
    radio().object().setPosition({40, 0, 0});
    frames(90);  // the limiter has let go
    EXPECT_NEAR(peak(), 0.25f * 0.5f * AudioMixer::Headroom, 3e-3f);
    radio().object().setPosition({0, 0, 130});
    frames(2);
    EXPECT_EQ(peak(), 0.0f);
    radio().spatial = false;
    frames(2);
    EXPECT_NEAR(peak(), 0.5f * AudioMixer::Headroom, 2e-3f) << "not spatial: heard alike everywhere";
}

}  // namespace
