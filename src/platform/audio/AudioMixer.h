// The audio mixer, an engine module: after each frame's late hooks it renders exactly the
// output frames that the frame's game time covers, from every source that is playing, and
// hands them to the device. Playback positions, "is playing" and spectra therefore advance
// with game time, the same on the silent device as on a real one, and the same for a voice
// that is mixed as for one that is not.
#pragma once
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SoundSource;

// What the mixer sent to its device: every sample counted, those at full scale (what a device
// clips), the loudest, and the sum of squares for the RMS level.
struct MixMeter {
    uint64_t samples = 0;
    uint64_t atFullScale = 0;
    float peak = 0;
    double sumOfSquares = 0;
    double rms() const { return samples ? std::sqrt(sumOfSquares / double(samples)) : 0.0; }
    double shareAtFullScale() const { return samples ? double(atFullScale) / double(samples) : 0.0; }
};

class AudioMixer : public EngineModule {
public:
    static constexpr int DefaultSampleRate = 48000;

    explicit AudioMixer(Engine& engine);
    static AudioMixer* of(const Engine& engine) { return engine.module<AudioMixer>(); }

    int outputSampleRate() const { return device_->sampleRate(); }
    // The loudness of everything played, 0 to 1.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v);
    // Where the sounds are heard from: the object it names (none: every sound at full), asked
    // again a few times a second. The registration points it at the camera in use; the mixer
    // knows no camera.
    using ListenerLookup = std::function<ObjectRef(const Engine&)>;
    void setListenerLookup(ListenerLookup lookup) { listenerLookup_ = std::move(lookup); }

    // Plays through the system's output (SDL2); keeps the silent device and returns false
    // when none opens.
    bool openSystemDevice();
    void useDevice(std::unique_ptr<AudioDevice> device);
    const AudioDevice& device() const { return *device_; }
    // Output frames rendered since the current device was taken.
    uint64_t framesRendered() const { return rendered_; }
    // The output measured since the mixer was made (or the meter last reset).
    const MixMeter& meter() const { return meter_; }
    void resetMeter() { meter_ = {}; }

    void draw() override;

    // Sources join while they are active and enabled.
    void add(SoundSource& source);
    void remove(SoundSource& source);

    // At most this many voices are mixed: the playing, audible ones nearest the listener (the
    // camera in use); none on the silent device. The others move on exactly as if they were.
    static constexpr size_t MixedVoices = 24;

    // The master bus: the sum of the voices is taken down by the headroom, then a limiter holds
    // every sample within the ceiling (it pulls the gain down at once and lets it back up over
    // the release), then the listener's volume scales it. Nothing reaches full scale.
    static constexpr float Headroom = 0.5f;
    static constexpr float Ceiling = 0.89f;         // -1 dB
    static constexpr double LimiterRelease = 0.25;  // seconds to recover most of the way
    // How loud a source is heard from `listener`, for its distance (1 for one not spatial).
    static float distanceGain(const SoundSource& s, const Vec3& listener);

private:
    static constexpr size_t BlockFrames = 1024;
    static constexpr int ListenerRefreshDraws = 15;
    void render(size_t frames);
    void chooseMixed();
    void measure(const float* samples, size_t count);
    Vec3 listenerPosition();
    static float gainOf(const SoundSource& s);
    void advanceSource(SoundSource& s, bool mix, float heard, float* out, size_t frames);
    void masterBus(float* stereo, size_t frames);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    float listenerVolume_ = 1;
    double deviceStart_ = 0;  // game time at which the current device began
    uint64_t rendered_ = 0;
    std::vector<ComponentRef> sources_;
    std::vector<float> block_;
    // Per source (as sources_), whether it is mixed in this render; the audible candidates
    // by squared distance. Both keep their room from frame to frame.
    std::vector<uint8_t> mixed_;
    std::vector<float> heard_;  // per source: its distance's gain in this render
    bool hasListener_ = false;
    float limiterGain_ = 1;
    std::vector<std::pair<float, size_t>> candidates_;
    ListenerLookup listenerLookup_;
    ObjectRef listener_;
    int listenerAge_ = 0;
    MixMeter meter_;
    std::set<std::string> reported_;  // clips whose failure has been logged
};
