// The bass speaker: silence and no source leave the cone at rest; a pure bass tone makes the
// chosen band the one holding it; bands reaching the top of the spectrum stay inside it; the
// music loop drives the cone.
#include "gadgets/SomGraveObj.h"

#include "gadgets/GadgetsFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const SpeakerScene = R"({"objects": [
  {"id": "box", "name": "Box", "components": [
    {"kind": "SoundSource", "loop": true},
    {"kind": "SomGraveObj", "speaker": "cone", "audiu": "box"}],
   "children": [{"id": "cone", "name": "Cone", "position": [0, 0, 0.5]}]}]})";

class SomGraveObjTest : public GadgetsFixture {
protected:
    void TearDown() override { SoundLibrary::global().remove("test-tone"); }
    SomGraveObj& bass() { return component<SomGraveObj>("Box"); }
    // Plays a looping clip of `hz` (0 for silence) on the speaker's source long enough to
    // fill the spectrum's window.
    void playTone(float hz, float amplitude = 0.8f) {
        SoundLibrary::global().add("test-tone", AudioClip::sine(audio::outputSampleRate(*engine), hz, hz > 0 ? amplitude : 0, 1.0));
        SoundSource& s = component<SoundSource>("Box");
        s.clip = "test-tone";
        s.play();
        frames(6);
    }
};

TEST_F(SomGraveObjTest, TheCrossoverWeighsBandsFullyTo80PercentThenEasesToNothing) {
    const SomGraveObj speaker;
    // p + (q - p)(3s^2 - 2s^3) between the keys (0, 1), (0.8, 1) and (1, 0), held outside.
    for (auto [at, weight] :
         {std::pair{-1.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 1.0f}, {0.8f, 1.0f}, {0.85f, 0.84375f}, {0.9f, 0.5f}, {1.0f, 0.0f}, {3.0f, 0.0f}})
        EXPECT_NEAR(speaker.crossover.evaluate(at), weight, 1e-5) << at;
}

TEST_F(SomGraveObjTest, SilenceOrNoSourceLeavesTheConeAtRest) {
    loadScene("speaker", SpeakerScene);
    frames(1);
    playTone(0);
    EXPECT_EQ(bass().freq, 0);
    EXPECT_EQ(bass().volume, 0);
    EXPECT_EQ(object("Box/Cone").localPosition(), Vec3(0, 0, 0)) << "moved from its scene place to rest";

    bass().audiu = {};
    frames(2);
    EXPECT_EQ(bass().BandVol(20, 300), 0);
    EXPECT_EQ(bass().volume, 0);
    EXPECT_EQ(object("Box/Cone").localPosition(), Vec3(0, 0, 0));
}

TEST_F(SomGraveObjTest, APureBassToneMakesFreqTheCentreOfTheBandHoldingIt) {
    loadScene("speaker", SpeakerScene);
    frames(1);
    ASSERT_EQ(bass().fMax, 24000);
    // Spectrum bins are 23.4 Hz wide and bands 3 Hz, so several bands read the same bin; the
    // first of them wins (a later equal level is not greater). Each tone sits in that band.
    struct Case {
        float tone, centre;
    };
    for (const Case& c : {Case{50.5f, 50.5f}, Case{74.5f, 74.5f}, Case{95.5f, 95.5f}, Case{143.5f, 143.5f}}) {
        SCOPED_TRACE(c.tone);
        playTone(c.tone);
        EXPECT_FLOAT_EQ(bass().freq, c.centre);
        // Below 80 % of maxFreq every choice weighs 1, so the level is the band's own, read
        // from the spectrum the scan used (the frame's; a later read sees later samples).
        const auto bin = [&](float f) { return size_t(std::floor(f * 1024 / bass().fMax)); };
        float sum = 0;
        for (size_t k = bin(c.centre - 1.5f); k <= bin(c.centre + 1.5f); ++k) sum += bass().spectrum[k];
        EXPECT_FLOAT_EQ(bass().volume, sum / float(bin(c.centre + 1.5f) - bin(c.centre - 1.5f) + 1));
        EXPECT_GT(bass().volume, 0.3f);
    }
}

TEST_F(SomGraveObjTest, BandsReachingTheTopOfTheSpectrumEndAtItsLastBin) {
    loadScene("speaker", SpeakerScene);
    frames(1);
    playTone(23990);
    const float fMax = bass().fMax;
    std::vector<float> spectrum(1024);
    component<SoundSource>("Box").getSpectrumData(spectrum, 0);
    ASSERT_GT(spectrum[1023], 0.1f);
    EXPECT_FLOAT_EQ(bass().BandVol(fMax, fMax), spectrum[1023]);
    EXPECT_FLOAT_EQ(bass().BandVol(fMax * 2, fMax * 3), spectrum[1023]) << "both ends are clamped to fMax";
    EXPECT_FLOAT_EQ(bass().BandVol(fMax - 30, fMax + 1000), (spectrum[1022] + spectrum[1023]) / 2);
    EXPECT_FLOAT_EQ(bass().BandVol(0, 5), spectrum[0]) << "a band below 20 Hz is measured from 20 Hz";

    bass().samplesLength = 9000;  // the scan runs past fMax
    bass().fidelity = 3;
    frames(1);
    EXPECT_TRUE(std::isfinite(bass().volume));
}

TEST_F(SomGraveObjTest, TheMusicLoopsBassDrivesTheCone) {
    loadGadgets();
    float lowest = 0, highest = 0;
    int bassFrames = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        const float z = object("Car/SoundSystem/Cone").localPosition().z;
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
        const float f = component<SomGraveObj>("Car/SoundSystem").freq;
        bassFrames += f >= 40 && f <= 100;
    }
    EXPECT_LT(lowest, -5e-4f);
    EXPECT_GT(highest, 5e-4f);
    EXPECT_GT(bassFrames, 50) << "the chosen band follows the bass line (55 to 83 Hz)";
}

}  // namespace
