// The SDL2 output device: mixed frames are queued from the main thread (no audio callback of
// our own), so the game's audio state is only ever touched by the frame loop.
#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <vector>

namespace {

// A game running ahead of real time (a long load, a paused window) must not queue sound
// without bound: beyond this much queued audio, new frames are dropped.
constexpr double MaxQueuedSeconds = 0.5;
constexpr int DeviceBufferFrames = 1024;
constexpr double LeadSeconds = 0.05;

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID id, int rate) : id_(id), rate_(rate) {}
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int sampleRate() const override { return rate_; }
    bool silent() const override { return false; }
    void submit(std::span<const float> stereo) override {
        if (queuedSeconds() > MaxQueuedSeconds) return;
        SDL_QueueAudio(id_, stereo.data(), Uint32(stereo.size_bytes()));
    }
    double queuedSeconds() const override { return double(SDL_GetQueuedAudioSize(id_)) / (sizeof(float) * 2 * double(rate_)); }

private:
    SDL_AudioDeviceID id_;
    int rate_;
};

}  // namespace

std::unique_ptr<AudioDevice> openSdlAudioDevice(int rate, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = DeviceBufferFrames;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A little silence ahead of the first sound, so that a frame drawn late does not leave
    // the device without anything to play.
    const std::vector<float> lead(size_t(LeadSeconds * have.freq) * 2, 0.0f);
    SDL_QueueAudio(id, lead.data(), Uint32(lead.size() * sizeof(float)));
    SDL_PauseAudioDevice(id, 0);
    return std::make_unique<SdlAudioDevice>(id, have.freq);
}
