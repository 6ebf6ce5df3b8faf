// Mixing playing sources to the output device.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/Audio.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SoundVoice.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>

AudioMixer::AudioMixer(Engine& engine)
    : engine_(engine), device_(std::make_unique<SilentAudioDevice>(DefaultSampleRate)), block_(2 * BlockFrames) {}

void AudioMixer::setListenerVolume(float v) {
    listenerVolume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

bool AudioMixer::openSystemDevice() {
    std::string error;
    auto device = openSdlAudioDevice(DefaultSampleRate, error);
    if (!device) {
        logWarning(error + "; sound is silent");
        return false;
    }
    useDevice(std::move(device));
    return true;
}

void AudioMixer::useDevice(std::unique_ptr<AudioDevice> device) {
    device_ = std::move(device);
    const Time& t = engine_.time();
    deviceStart_ = t.time;
    rendered_ = 0;
}

void AudioMixer::add(SoundSource& source) {
    const ComponentRef r(&source);
    if (std::find(sources_.begin(), sources_.end(), r) == sources_.end()) sources_.push_back(r);
}

void AudioMixer::remove(SoundSource& source) {
    std::erase(sources_, ComponentRef(&source));
}

void AudioMixer::draw() {
    // Game time has reached the end of this frame. Rounding the running total in output
    // frames (not each frame's share) keeps the rendered count exact over any number of frames.
    const double seconds = engine_.time().time - deviceStart_;
    const double end = std::round(seconds * double(device_->sampleRate()));
    const uint64_t target = end > 0 ? uint64_t(end) : 0;
    if (target > rendered_) render(size_t(target - rendered_));
}

void AudioMixer::render(size_t frames) {
    std::erase_if(sources_, [](const ComponentRef& r) { return !r; });
    while (frames > 0) {
        const size_t n = std::min(frames, BlockFrames);
        std::fill(block_.begin(), block_.begin() + ptrdiff_t(2 * n), 0.0f);
        for (const ComponentRef& r : sources_)
            if (auto* s = static_cast<SoundSource*>(r.get()); s && s->playing_) mixSource(*s, block_.data(), n);
        for (size_t i = 0; i < 2 * n; ++i) block_[i] = std::clamp(block_[i] * listenerVolume_, -1.0f, 1.0f);
        device_->submit({block_.data(), 2 * n});
        rendered_ += n;
        frames -= n;
    }
}

void AudioMixer::mixSource(SoundSource& s, float* out, size_t frames) {
    SoundVoice& v = s.voice();
    if (!v.clip || v.clipName != s.clip) {
        std::string error;
        v.clip = s.clip.empty() ? nullptr : SoundLibrary::global().find(s.clip, error);
        v.clipName = s.clip;
        if (!v.clip) {
            // Nothing to play: the sound ends at once, like a clip of no length.
            if (!s.clip.empty() && reported_.insert(s.clip).second) logError(s.object().path() + ": SoundSource.clip: " + error);
            s.playing_ = false;
            s.position_ = 0;
            return;
        }
    }
    const AudioClip& clip = *v.clip;
    const double length = double(clip.frames());
    if (length < 1) {
        s.stop();
        return;
    }
    const double step = double(clip.sampleRate()) / double(device_->sampleRate());
    const float gain = std::isnan(s.volume) ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
    const size_t last = clip.frames() - 1;
    for (size_t i = 0; i < frames; ++i) {
        const auto at = size_t(v.cursor);
        const float frac = float(v.cursor - double(at));
        // The sample after the last is the first again for a loop, silence for a one-shot.
        const bool wraps = at >= last;
        float lr[2];
        for (int c = 0; c < 2; ++c) {
            const float a = clip.sample(at, c);
            const float b = wraps ? (s.loop ? clip.sample(0, c) : 0.0f) : clip.sample(at + 1, c);
            lr[c] = (a + (b - a) * frac) * gain;
        }
        out[2 * i] += lr[0];
        out[2 * i + 1] += lr[1];
        v.push(lr[0], lr[1]);
        v.cursor += step;
        if (v.cursor >= length) {
            if (!s.loop) {
                s.playing_ = false;
                s.position_ = 0;
                v.cursor = 0;
                ++v.mixStamp;
                return;
            }
            v.cursor = std::fmod(v.cursor, length);
        }
    }
    s.position_ = v.cursor / double(clip.sampleRate());
    ++v.mixStamp;
}

namespace audio {

int outputSampleRate(const Engine& engine) {
    const AudioMixer* m = AudioMixer::of(engine);
    return m ? m->outputSampleRate() : AudioMixer::DefaultSampleRate;
}

float listenerVolume(const Engine& engine) {
    const AudioMixer* m = AudioMixer::of(engine);
    return m ? m->listenerVolume() : 1.0f;
}

void setListenerVolume(Engine& engine, float volume) {
    if (AudioMixer* m = AudioMixer::of(engine)) m->setListenerVolume(volume);
}

}  // namespace audio
