// The mixer's side of a sound source: the resolved clip, the read position in clip frames,
// the recent output history per channel, and the cached spectrum.
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/Spectrum.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SoundVoice {
    // Enough history for the largest spectrum (2 x 8192 samples).
    static constexpr size_t HistoryFrames = 16384;

    std::shared_ptr<const AudioClip> clip;
    std::string clipName;  // the name `clip` was resolved from
    double cursor = 0;     // in clip frames

    // Rings of the last HistoryFrames output samples of each channel; `written` counts every
    // frame pushed since the sound started, so a read knows which part is silence before it.
    std::vector<float> history[2];
    uint64_t written = 0;
    uint64_t mixStamp = 0;  // bumped whenever frames are pushed

    void push(float left, float right) {
        const size_t at = size_t(written % HistoryFrames);
        history[0][at] = left;
        history[1][at] = right;
        ++written;
    }
    void restart() {
        if (history[0].empty()) {
            history[0].assign(HistoryFrames, 0.0f);
            history[1].assign(HistoryFrames, 0.0f);
        } else {
            std::fill(history[0].begin(), history[0].end(), 0.0f);
            std::fill(history[1].begin(), history[1].end(), 0.0f);
        }
        written = 0;
        cursor = 0;
        ++mixStamp;
    }

    // Spectrum cache: valid for (bins, channel, mixStamp).
    std::unique_ptr<SpectrumAnalyzer> analyzer;
    std::vector<float> window;
    std::vector<float> spectrum;
    int cachedChannel = -1;
    uint64_t cachedStamp = UINT64_MAX;
};
