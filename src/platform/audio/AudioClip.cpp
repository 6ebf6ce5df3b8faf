// WAV parsing and generated clips.
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace {

// Rates outside this range are no sound anyone meant to ship.
constexpr uint32_t MinRate = 1000;
constexpr uint32_t MaxRate = 192000;

// Builds the value byte by byte, low byte first, so the result doesn't depend on the host's byte
// order or on alignment: 44 AC 00 00 (hex) gives 44100. Callers check beforehand that four bytes
// are there.
uint32_t readU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

struct Format {
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
};

constexpr uint16_t PcmTag = 1;
constexpr uint16_t FloatTag = 3;
constexpr uint16_t ExtensibleTag = 0xFFFE;

}  // namespace

AudioClip::AudioClip(int sampleRate, int channels, std::vector<float> interleaved)
    : sampleRate_(sampleRate), channels_(channels), samples_(std::move(interleaved)) {}

// Collects the format and data chunks first and judges them after the walk, so they may come in
// either order; a repeated chunk replaces the earlier one, and unknown chunks are skipped. `error`
// is written only on failure.
std::shared_ptr<const AudioClip> AudioClip::parseWav(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    std::optional<Format> format;
    std::span<const uint8_t> data;
    bool haveData = false;
    size_t at = 12;
    // Fewer than eight bytes left can't hold a chunk header, so such a tail is ignored.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t size = readU32(chunk + 4);
        // Compares against what remains instead of adding to `at`; the loop condition keeps the
        // subtraction from going below zero. With 100 bytes and a chunk at 36, a size of 56 fits
        // and 57 is refused.
        if (size > bytes.size() - at - 8) {
            error = "chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" runs past the end of the file";
            return nullptr;
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = "format chunk is too short";
                return nullptr;
            }
            Format f;
            f.tag = readU16(body);
            f.channels = readU16(body + 2);
            f.rate = readU32(body + 4);
            f.bits = readU16(body + 14);
            // The extensible form holds the actual tag at offset 24, hence the 26 bytes. A shorter
            // chunk keeps 0xFFFE and is refused below as unsupported.
            if (f.tag == ExtensibleTag && size >= 26) f.tag = readU16(body + 24);
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = {body, size};
            haveData = true;
        }
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    if (!format) {
        error = "no format chunk";
        return nullptr;
    }
    if (!haveData) {
        error = "no data chunk";
        return nullptr;
    }
    const Format& f = *format;
    const bool int16 = f.tag == PcmTag && f.bits == 16;
    const bool float32 = f.tag == FloatTag && f.bits == 32;
    if (!int16 && !float32) {
        error = "sample format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
                " bits is not supported (16-bit integer or 32-bit float PCM)";
        return nullptr;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = std::to_string(f.channels) + " channels; mono or stereo is supported";
        return nullptr;
    }
    if (f.rate < MinRate || f.rate > MaxRate) {
        error = "sample rate " + std::to_string(f.rate) + " Hz is outside " + std::to_string(MinRate) + " to " + std::to_string(MaxRate);
        return nullptr;
    }
    // The checks above leave 1 or 2 channels of 16 or 32 bits, so this is never zero. Stereo
    // 16-bit gives 4, and 10 bytes of data are refused.
    const size_t bytesPerFrame = size_t(f.channels) * (f.bits / 8);
    if (data.size() % bytesPerFrame != 0) {
        error = "data holds a partial sample frame";
        return nullptr;
    }
    std::vector<float> samples(data.size() / (f.bits / 8));
    for (size_t i = 0; i < samples.size(); ++i) {
        if (int16) {
            // Maps -32768 to exactly -1 and 32767 to just under 1.
            samples[i] = float(int16_t(readU16(data.data() + 2 * i))) / 32768.0f;
        } else {
            const uint32_t bits = readU32(data.data() + 4 * i);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            // A NaN would pass through the mixer's clamp and spoil the sum of all voices. Finite
            // values beyond 1 are kept.
            samples[i] = std::isfinite(v) ? v : 0.0f;
        }
    }
    return std::make_shared<const AudioClip>(int(f.rate), int(f.channels), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::sine(int sampleRate, float hz, float amplitude, double seconds) {
    // Rounds to whole frames: 0.01 s at 44100 Hz gives 441. `seconds` must not be negative, as the
    // count becomes unsigned.
    std::vector<float> samples(size_t(std::llround(seconds * sampleRate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * float(std::sin(2 * std::numbers::pi * double(hz) * double(i) / sampleRate));
    return std::make_shared<const AudioClip>(sampleRate, 1, std::move(samples));
}
