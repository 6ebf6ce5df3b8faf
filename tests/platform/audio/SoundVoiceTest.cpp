// A voice that is not mixed moves on exactly as a mixed one does, and a spectrum's replay
// gives back exactly the samples that were played.
#include "platform/audio/SoundVoice.h"

#include <gtest/gtest.h>

#include <random>

namespace {

voice::Advance frameByFrame(double cursor, double step, double length, bool loop, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        cursor += step;
        if (cursor >= length) {
            if (!loop) return {0, i + 1, true};
            cursor = std::fmod(cursor, length);
        }
    }
    return {cursor, frames, false};
}

TEST(SoundVoiceTest, SkippingEndsOnTheCursorThatAddingFrameByFrameReaches) {
    struct Case {
        double cursor, step, length;
        bool loop;
        size_t frames;
    };
    std::vector<Case> cases = {
        {0, 22050.0 / 48000, 16537, true, 800},        // a loop from its start
        {16536.9, 22050.0 / 48000, 16537, true, 800},  // wrapping
        {16000, 22050.0 / 48000, 16537, false, 2000},  // a one-shot ending
        {0, 1, 1000, true, 5000},                      // exact steps
        {1e-9, 0.5, 3, true, 100},                     // a tiny cursor crossing many binades
        {0.75, 0.1, 1e7, false, 1u << 20},             // a long run in one binade after another
    };
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 300; ++i) {
        const double length = 1 + std::floor(unit(rng) * 200000);
        cases.push_back({unit(rng) * length, 0.05 + unit(rng) * 3, length, i % 3 != 0, size_t(unit(rng) * 5000)});
    }
    for (const Case& c : cases) {
        const voice::Advance want = frameByFrame(c.cursor, c.step, c.length, c.loop, c.frames);
        const voice::Advance got = voice::skip(c.cursor, c.step, c.length, c.loop, c.frames);
        ASSERT_EQ(got.cursor, want.cursor) << c.cursor << " + " << c.frames << " x " << c.step << " in " << c.length;
        ASSERT_EQ(got.frames, want.frames);
        ASSERT_EQ(got.ended, want.ended);
    }
}

TEST(SoundVoiceTest, AReplayGivesBackTheSamplesPlayedWithSilenceBeforeTheStart) {
    const auto clip = AudioClip::sine(22050, 330, 0.9f, 0.5);
    const double step = 22050.0 / 48000;
    SoundVoice v;
    v.restart();
    std::vector<float> played;
    double cursor = 0;
    for (size_t frames : {300u, 800u, 801u, 799u, 800u}) {
        const float gain = 0.25f * float(frames % 4 + 1);  // the volume changes between stretches
        const voice::Advance a = voice::play(*clip, cursor, step, gain, true, frames, [&](size_t, float l, float) { played.push_back(l); });
        v.played(clip, cursor, step, gain, true, a.frames);
        cursor = a.cursor;
    }
    for (size_t n : {size_t(128), size_t(2048), size_t(8192)}) {
        std::vector<float> out(n);
        v.replay(out, 0);
        for (size_t i = 0; i < n; ++i) {
            const ptrdiff_t at = ptrdiff_t(played.size()) - ptrdiff_t(n) + ptrdiff_t(i);
            ASSERT_EQ(out[i], at >= 0 ? played[size_t(at)] : 0.0f) << n << " " << i;
        }
    }
}

TEST(SoundVoiceTest, AWindowFilledAgainFrameAfterFrameEqualsAFullReplay) {
    // A stereo clip, so that the channels differ; played on, restarted, and read from either side.
    std::vector<float> samples;
    for (int i = 0; i < 30000; ++i) {
        samples.push_back(std::sin(float(i) * 0.01f));
        samples.push_back(std::cos(float(i) * 0.013f));
    }
    const auto clip = std::make_shared<const AudioClip>(22050, 2, std::move(samples));
    const double step = 22050.0 / 48000;
    SoundVoice v;
    v.restart();
    v.window.assign(2048, 0.0f);
    double cursor = 0;
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 25) {
            v.restart();
            cursor = 0;
        }
        const size_t frames = frame % 7 == 3 ? 3000 : 800;  // now and then more than the window holds
        const voice::Advance a = voice::play(*clip, cursor, step, 0.7f, true, frames, [](size_t, float, float) {});
        v.played(clip, cursor, step, 0.7f, true, a.frames);
        cursor = a.cursor;
        const int channel = frame % 5 == 4 ? 1 : 0;
        v.replayWindow(channel);
        std::vector<float> full(2048);
        v.replay(full, channel);
        ASSERT_EQ(v.window, full) << frame;
    }
}

}  // namespace
