// A sound clip: interleaved float samples at the clip's own rate, read from a WAV file
// (16-bit integer or 32-bit float PCM, mono or stereo) or made in code.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioClip {
public:
    AudioClip(int sampleRate, int channels, std::vector<float> interleaved);

    // Parses a whole WAV file. On failure returns null and sets `error` to what is wrong.
    static std::shared_ptr<const AudioClip> parseWav(std::span<const uint8_t> bytes, std::string& error);
    // A mono clip of `seconds` of a sine at `hz` and `amplitude`, for tests and tools.
    static std::shared_ptr<const AudioClip> sine(int sampleRate, float hz, float amplitude, double seconds);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    size_t frames() const { return samples_.size() / size_t(channels_); }
    double length() const { return double(frames()) / double(sampleRate_); }
    // Channel c of frame i (a mono clip gives its one channel for any c).
    float sample(size_t frame, int channel) const {
        return samples_[frame * size_t(channels_) + size_t(channel < channels_ ? channel : 0)];
    }

private:
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};
