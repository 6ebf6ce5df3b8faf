// Mixing playing sources to the output device.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/Audio.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSource.h"
#include "platform/audio/SoundVoice.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

// Turns elapsed game time into output frames: draw works out how many are owed, and render chooses
// the voices to be heard once, then goes block by block, moving every playing source on and adding
// the samples of the chosen ones. Mixing starts on a silent device, so there is a device from the
// outset. Entries of mixed_ match sources_ by index, so the list must stay unchanged from the
// choice to the last block.
AudioMixer::AudioMixer(Engine& engine)
    : engine_(engine), device_(std::make_unique<SilentAudioDevice>(DefaultSampleRate)), block_(2 * BlockFrames) {}

// std::clamp lets NaN through, and it would then reach every output sample.
void AudioMixer::setListenerVolume(float v) { listenerVolume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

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
    limiterGain_ = 1;
}

// A source listed twice would be advanced twice per block.
void AudioMixer::add(SoundSource& source) {
    const ComponentRef r(&source);
    if (std::find(sources_.begin(), sources_.end(), r) == sources_.end()) sources_.push_back(r);
}

void AudioMixer::remove(SoundSource& source) { std::erase(sources_, ComponentRef(&source)); }

void AudioMixer::draw() {
    // Game time has reached the end of this frame. Rounding the running total in output
    // frames (not each frame's share) keeps the rendered count exact over any number of frames.
    const double seconds = engine_.time().time - deviceStart_;
    // At 44100 Hz and 144 draws a second, a draw covers 306.25 frames: the totals after one, three
    // and four draws are 306, 919 and 1225, where rounding each draw alone would reach 1224.
    const double end = std::round(seconds * double(device_->sampleRate()));
    const uint64_t target = end > 0 ? uint64_t(end) : 0;
    if (target > rendered_) render(size_t(target - rendered_));
}

void AudioMixer::render(size_t frames) {
    std::erase_if(sources_, [](const ComponentRef& r) { return !r; });
    chooseMixed();
    while (frames > 0) {
        const size_t n = std::min(frames, BlockFrames);
        std::fill(block_.begin(), block_.begin() + ptrdiff_t(2 * n), 0.0f);
        for (size_t i = 0; i < sources_.size(); ++i)
            if (auto* s = static_cast<SoundSource*>(sources_[i].get()); s && s->playing_)
                advanceSource(*s, mixed_[i] != 0, heard_[i], block_.data(), n);
        masterBus(block_.data(), n);
        if (!device_->silent()) measure(block_.data(), 2 * n);
        device_->submit({block_.data(), 2 * n});
        rendered_ += n;
        frames -= n;
    }
}

void AudioMixer::masterBus(float* stereo, size_t frames) {
    const float release = float(std::exp(-1.0 / (LimiterRelease * double(device_->sampleRate()))));
    for (size_t i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        l = std::isfinite(l) ? l * Headroom : 0.0f;
        r = std::isfinite(r) ? r * Headroom : 0.0f;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const float wanted = peak > Ceiling ? Ceiling / peak : 1.0f;
        limiterGain_ = wanted < limiterGain_ ? wanted : wanted + (limiterGain_ - wanted) * release;
        const float g = limiterGain_ * listenerVolume_;
        // The clamp only catches rounding: the gain already keeps the sample within the ceiling.
        l = std::clamp(l * g, -Ceiling, Ceiling);
        r = std::clamp(r * g, -Ceiling, Ceiling);
    }
}

float AudioMixer::distanceGain(const SoundSource& s, const Vec3& listener) {
    if (!s.spatial) return 1;
    const Vec3 d = s.object().position() - listener;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float nearBy = std::max(s.minDistance, 0.01f);
    const float far = std::max(s.maxDistance, nearBy);
    if (distance <= nearBy) return 1;
    if (distance >= far) return 0;
    // Inverse distance, eased to silence over the last quarter of the way out.
    const float fade = std::clamp((far - distance) / (0.25f * (far - nearBy)), 0.0f, 1.0f);
    return nearBy / distance * fade;
}

void AudioMixer::measure(const float* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const float a = std::fabs(samples[i]);
        meter_.peak = std::max(meter_.peak, a);
        meter_.atFullScale += a >= 1.0f ? 1 : 0;
        meter_.sumOfSquares += double(a) * double(a);
    }
    meter_.samples += count;
}

void AudioMixer::chooseMixed() {
    // Nothing is heard through a silent device, so there every voice moves on unmixed.
    mixed_.assign(sources_.size(), 0);
    heard_.assign(sources_.size(), 0.0f);
    candidates_.clear();
    if (device_->silent() || listenerVolume_ <= 0) return;
    const Vec3 at = listenerPosition();
    for (size_t i = 0; i < sources_.size(); ++i) {
        const auto* s = static_cast<const SoundSource*>(sources_[i].get());
        if (!s || !s->playing_) continue;
        heard_[i] = hasListener_ ? distanceGain(*s, at) : 1.0f;
        if (gainOf(*s) > 0 && heard_[i] > 0) candidates_.push_back({0, i});
    }
    if (candidates_.size() > MixedVoices) {
        for (auto& [distance, i] : candidates_) {
            const Vec3 d = sources_[i].get()->object().position() - at;
            distance = d.x * d.x + d.y * d.y + d.z * d.z;
        }
        // Nearest first; equally near ones in the order they joined.
        std::nth_element(candidates_.begin(), candidates_.begin() + ptrdiff_t(MixedVoices), candidates_.end());
        candidates_.resize(MixedVoices);
    }
    for (const auto& c : candidates_) mixed_[c.second] = 1;
}

Vec3 AudioMixer::listenerPosition() {
    // The listener, looked up again a few times a second (cameras change rarely, and only which
    // voices are heard depends on it).
    if (listenerAge_ == 0 || !listener_) {
        listener_ = listenerLookup_ ? listenerLookup_(engine_) : ObjectRef();
        listenerAge_ = ListenerRefreshDraws;
    }
    --listenerAge_;
    const SceneObject* o = listener_.get();
    hasListener_ = o != nullptr;
    return o ? o->position() : Vec3(0);
}

float AudioMixer::gainOf(const SoundSource& s) {
    const float v = s.volume * s.playerVolume;
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void AudioMixer::advanceSource(SoundSource& s, bool mix, float heard, float* out, size_t frames) {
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
    const float pitch = std::isnan(s.pitch) ? 1.0f : std::clamp(s.pitch, SoundSource::MinPitch, SoundSource::MaxPitch);
    const double step = double(clip.sampleRate()) / double(device_->sampleRate()) * double(pitch);
    const float gain = gainOf(s);
    const double start = v.cursor;
    // A voice not heard moves on as one that is, without its samples.
    // The distance's gain eases over the block from where the last one left it, so a car
    // driving past is heard without steps.
    const float from = v.heard < 0 ? heard : v.heard;
    const float slope = frames ? (heard - from) / float(frames) : 0.0f;
    v.heard = heard;
    const voice::Advance a = mix ? voice::play(clip, start, step, gain, s.loop, frames,
                                               [out, from, slope](size_t i, float l, float r) {
                                                   const float g = from + slope * float(i);
                                                   out[2 * i] += l * g;
                                                   out[2 * i + 1] += r * g;
                                               })
                                 : voice::skip(start, step, length, s.loop, frames);
    v.played(v.clip, start, step, gain, s.loop, a.frames);
    if (a.ended) {
        s.playing_ = false;
        s.position_ = 0;
        v.cursor = 0;
        return;
    }
    v.cursor = a.cursor;
    s.position_ = v.cursor / double(clip.sampleRate());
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
    // Without a mixer the volume is dropped, and listenerVolume keeps answering 1.
    if (AudioMixer* m = AudioMixer::of(engine)) m->setListenerVolume(volume);
}

}  // namespace audio
