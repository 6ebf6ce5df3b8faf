// The mixer's side of a sound source: the resolved clip, the read position in clip frames, a
// short record of what it played lately, and the cached spectrum. A voice keeps no samples:
// the record (where each stretch of output began in the clip, at what volume) is enough to
// play the last samples again, exactly, when the source's spectrum is read.
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/Spectrum.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SoundVoice {
    // The most output frames a spectrum reads back (2 x 8192 samples).
    static constexpr size_t HistoryFrames = 16384;

    std::shared_ptr<const AudioClip> clip;
    std::string clipName;  // the name `clip` was resolved from
    double cursor = 0;     // in clip frames
    // How loud the listener heard it at the end of the last mix (its distance), from which
    // the next mix eases to the new distance; below 0 before it was first heard.
    float heard = -1;

    // Output frames played since the sound started, so a read knows which part is silence.
    uint64_t written = 0;
    uint64_t mixStamp = 0;  // bumped whenever frames are played

    // A stretch of output frames played from one cursor at one volume.
    struct Stretch {
        std::shared_ptr<const AudioClip> clip;
        uint64_t first = 0;  // the output frame it began at, counted as `written` is
        double cursor = 0;
        double step = 0;
        float gain = 0;
        uint32_t frames = 0;
        bool loop = false;
    };

    // Room for the record of a voice played at 30 frames a second or more, made with the
    // source so that a first play in the middle of a frame allocates nothing.
    SoundVoice() : stretches_(32) {}

    // Records `frames` output frames played from `cursor`, after the ones before.
    void played(const std::shared_ptr<const AudioClip>& from, double startCursor, double step, float gain, bool loop, size_t frames);
    void restart();
    // The last out.size() output samples of `channel` in time order, silence before the start.
    void replay(std::span<float> out, int channel) const;
    // The same into `window`, playing again only the frames played since the last time it
    // was filled this way (the rest move along).
    void replayWindow(int channel);

    // Spectrum cache: valid for (bins, channel, mixStamp).
    std::unique_ptr<SpectrumAnalyzer> analyzer;
    std::vector<float> window;
    int windowChannel = -1;
    uint64_t windowWritten = 0;
    uint64_t windowStart = UINT64_MAX;  // `starts_` when the window was filled
    std::vector<float> spectrum;
    std::vector<float> silence;
    int cachedChannel = -1;
    uint64_t cachedStamp = UINT64_MAX;

private:
    // A ring, oldest at `head`, holding at least the last HistoryFrames frames.
    std::vector<Stretch> stretches_;
    size_t head_ = 0;
    size_t count_ = 0;
    uint64_t starts_ = 0;  // restarts, so that a window from before one is not reused
    // Writes output frames [from, to) of `channel` to out[0 .. to - from).
    void replayFrames(float* out, uint64_t from, uint64_t to, int channel) const;
    const Stretch& at(size_t i) const { return stretches_[(head_ + i) % stretches_.size()]; }
};

namespace voice {

// One channel's sample `frac` of the way from frame `at` to the next; the frame after the last
// (`wraps`) is the first again for a loop, silence for a one-shot.
inline float interpolated(const AudioClip& clip, size_t at, float frac, bool wraps, bool loop, int channel) {
    const float a = clip.sample(at, channel);
    const float b = wraps ? (loop ? clip.sample(0, channel) : 0.0f) : clip.sample(at + 1, channel);
    return a + (b - a) * frac;
}

// What playing advances: the clip's cursor, moved by `step` clip frames an output frame,
// wrapping for a loop; a one-shot ends on the frame that reaches the clip's end.
struct Advance {
    double cursor = 0;
    size_t frames = 0;  // output frames played (fewer than asked when a one-shot ended)
    bool ended = false;
};

// Plays `frames` output frames from `cursor`, handing each frame's (left, right) to `sink`;
// the mix and a spectrum's replay both go through here, so they agree to the bit.
template <class Sink>
Advance play(const AudioClip& clip, double cursor, double step, float gain, bool loop, size_t frames, Sink&& sink);

// The same advance without the samples, in a few steps rather than one a frame: the cursor
// it ends at equals, to the bit, the one that adding `step` frame by frame reaches.
Advance skip(double cursor, double step, double length, bool loop, size_t frames);

template <class Sink>
Advance play(const AudioClip& clip, double cursor, double step, float gain, bool loop, size_t frames, Sink&& sink) {
    const double length = double(clip.frames());
    const size_t last = clip.frames() - 1;
    for (size_t i = 0; i < frames; ++i) {
        const auto at = size_t(cursor);
        const float frac = float(cursor - double(at));
        const bool wraps = at >= last;
        sink(i, interpolated(clip, at, frac, wraps, loop, 0) * gain, interpolated(clip, at, frac, wraps, loop, 1) * gain);
        cursor += step;
        if (cursor >= length) {
            if (!loop) return {0, i + 1, true};
            cursor = std::fmod(cursor, length);
        }
    }
    return {cursor, frames, false};
}

// One channel of play(), sample for sample the same, into `out`.
inline void playChannel(const AudioClip& clip, double cursor, double step, float gain, bool loop, size_t frames, int channel, float* out) {
    const double length = double(clip.frames());
    const size_t last = clip.frames() - 1;
    for (size_t i = 0; i < frames; ++i) {
        const auto at = size_t(cursor);
        const float frac = float(cursor - double(at));
        const bool wraps = at >= last;
        out[i] = interpolated(clip, at, frac, wraps, loop, channel) * gain;
        cursor += step;
        if (cursor >= length) {
            if (!loop) return;
            cursor = std::fmod(cursor, length);
        }
    }
}

}  // namespace voice
