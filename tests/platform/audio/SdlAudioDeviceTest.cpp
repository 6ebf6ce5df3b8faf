// The SDL sound device as the windowed game uses it, through SDL's "disk" driver (a loopback
// that writes what the device plays to a file): the samples played are exactly those the
// mixer rendered for the game time run, in order, none lost or added between them.
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSource.h"
#include "support/EngineFixture.h"

#include "platform/store/TempFolder.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// Hands everything on to the real device and keeps a copy of what it was given.
class Tee : public AudioDevice {
public:
    Tee(std::unique_ptr<AudioDevice> device, std::vector<float>& copy) : device_(std::move(device)), copy_(copy) {}
    int sampleRate() const override { return device_->sampleRate(); }
    bool silent() const override { return device_->silent(); }
    void submit(std::span<const float> stereo) override {
        copy_.insert(copy_.end(), stereo.begin(), stereo.end());
        device_->submit(stereo);
    }
    double queuedSeconds() const override { return device_->queuedSeconds(); }

private:
    std::unique_ptr<AudioDevice> device_;
    std::vector<float>& copy_;
};

class SdlAudioDeviceTest : public EngineFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", played.string().c_str(), 1);
        const char* const scene = R"({"objects": [{"id": "radio", "name": "Radio", "components": [{"kind": "SoundSource"}]}]})";
        loadScene("radio", scene);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        SoundLibrary::global().remove("test-clip");
    }
    TempFolder dir;
    std::filesystem::path played = dir / "played.raw";
};

TEST_F(SdlAudioDeviceTest, TheDevicePlaysExactlyWhatTheMixerRendersForTheGameTime) {
    std::string error;
    std::unique_ptr<AudioDevice> device = openSdlAudioDevice(AudioMixer::DefaultSampleRate, error);
    ASSERT_TRUE(device) << error;
    ASSERT_FALSE(device->silent());
    const int rate = device->sampleRate();
    std::vector<float> rendered;
    AudioMixer& mixer = *AudioMixer::of(*engine);
    mixer.useDevice(std::make_unique<Tee>(std::move(device), rendered));
    SoundLibrary::global().add("test-clip", AudioClip::sine(rate, 440, 0.5f, 2.0));
    SoundSource& radio = component<SoundSource>("Radio");
    radio.clip = "test-clip";
    radio.loop = true;
    radio.play();

    // A third of a second: within what the device queues ahead.
    frames(20);
    ASSERT_EQ(rendered.size(), 2 * size_t(std::lround(20.0 / 60.0 * rate)));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.device().queuedSeconds() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Closing the device lets its last buffer reach the file.
    mixer.useDevice(std::make_unique<SilentAudioDevice>(rate));

    std::vector<float> samples;
    {
        std::ifstream raw(played, std::ios::binary);
        raw.seekg(0, std::ios::end);
        samples.resize(size_t(raw.tellg()) / sizeof(float));
        raw.seekg(0);
        raw.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    }
    // The device plays silence until the first sound arrives; from there on, every sample.
    size_t start = 0;
    while (start < samples.size() && samples[start] == 0.0f && start + 1 < samples.size() && samples[start + 1] == 0.0f) start += 2;
    ASSERT_GE(samples.size(), start + rendered.size()) << "the device played less than it was given";
    size_t first = 0;
    while (first < rendered.size() && rendered[first] == 0.0f) ++first;
    ASSERT_LT(first, rendered.size()) << "the mixer rendered only silence";
    start -= std::min(start, first - first % 2);
    for (size_t i = 0; i < rendered.size(); ++i) ASSERT_EQ(samples[start + i], rendered[i]) << "sample " << i << " of " << rendered.size();
}

}  // namespace
