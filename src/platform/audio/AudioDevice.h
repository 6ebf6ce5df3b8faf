// Where mixed sound goes: stereo float frames at the device's rate. The SDL2 device plays them;
// the silent device (headless, or when no device opens) takes them and plays nothing, so
// playback advances exactly as it would on a real device.
#pragma once
#include <memory>
#include <span>
#include <string>

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int sampleRate() const = 0;
    virtual bool silent() const = 0;
    // Interleaved left/right frames, in order, as the mixer renders them.
    virtual void submit(std::span<const float> stereo) = 0;
    // Seconds of submitted sound not yet played.
    virtual double queuedSeconds() const { return 0; }
};

class SilentAudioDevice : public AudioDevice {
public:
    explicit SilentAudioDevice(int rate) : rate_(rate) {}
    int sampleRate() const override { return rate_; }
    bool silent() const override { return true; }
    void submit(std::span<const float>) override {}

private:
    int rate_;
};

// A device that hears everything and plays nothing: the mixer mixes for it as for a real one,
// so a headless run can measure its sound (`run --sound-summary`).
class ListeningAudioDevice : public AudioDevice {
public:
    explicit ListeningAudioDevice(int rate) : rate_(rate) {}
    int sampleRate() const override { return rate_; }
    bool silent() const override { return false; }
    void submit(std::span<const float>) override {}

private:
    int rate_;
};

// Opens the system's default output through SDL2 at about `rate`; null with `error` set when
// there is none (no sound card, no server).
std::unique_ptr<AudioDevice> openSdlAudioDevice(int rate, std::string& error);
