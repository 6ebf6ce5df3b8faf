// Sound source state and spectra.
#include "platform/audio/SoundSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundVoice.h"

#include <algorithm>
#include <stdexcept>

SoundSource::SoundSource() : voice_(std::make_unique<SoundVoice>()) {}
// Defined here because the header only declares SoundVoice, and unique_ptr needs the whole type to
// delete it.
SoundSource::~SoundSource() = default;

SoundVoice& SoundSource::voice() const { return *voice_; }

void SoundSource::onEnable() {
    if (AudioMixer* m = AudioMixer::of(engine())) m->add(*this);
    if (playOnAwake) play();
}

// An inactive object's sounds stop, as they would on a device.
void SoundSource::onDisable() {
    stop();
    if (AudioMixer* m = AudioMixer::of(engine())) m->remove(*this);
}

// Calling this on a source that is already playing starts it over. restart() empties the voice's
// record and moves its stamp, so no spectrum from the earlier run is served.
void SoundSource::play() {
    playing_ = true;
    position_ = 0;
    voice_->clip = nullptr;  // the clip is looked up again: its name or file may have changed
    voice_->restart();
}

// The record of what was played stays until the next play(); spectrum() answers with silence
// meanwhile because it looks at playing_.
void SoundSource::stop() {
    playing_ = false;
    position_ = 0;
    voice_->cursor = 0;
}

void SoundSource::getSpectrumData(std::span<float> out, int channel) const {
    const std::span<const float> latest = spectrum(int(out.size()), channel);
    std::copy(latest.begin(), latest.end(), out.begin());
}

// Const for the caller, yet it fills the caches in the voice, which is reached through a pointer.
std::span<const float> SoundSource::spectrum(int bins, int channel) const {
    if (!SpectrumAnalyzer::isValidSize(bins))
        throw std::invalid_argument("a spectrum needs a power of two from 64 to 8192 bins, not " + std::to_string(bins));
    if (channel != 0 && channel != 1) throw std::invalid_argument("a spectrum is of channel 0 or 1, not " + std::to_string(channel));
    SoundVoice& v = *voice_;
    // A change of size rebuilds every buffer: 1024 bins take a window of 2048 samples. The
    // UINT64_MAX marks match no real count, so the window is replayed in full and the magnitudes
    // are worked out anew.
    if (!v.analyzer || v.analyzer->bins() != bins) {
        v.analyzer = std::make_unique<SpectrumAnalyzer>(bins);
        v.window.assign(size_t(2 * bins), 0.0f);
        v.windowStart = UINT64_MAX;
        v.spectrum.assign(size_t(bins), 0.0f);
        v.silence.assign(size_t(bins), 0.0f);
        v.cachedStamp = UINT64_MAX;
    }
    // Tested after the buffers are sized, so the view has `bins` zeros even on a first read.
    // Silence has its own buffer, which leaves the cached spectrum intact.
    if (!playing_) return v.silence;
    // One result is kept, so reading channels 0 and 1 by turns computes each time.
    if (v.cachedStamp != v.mixStamp || v.cachedChannel != channel) {
        // The last 2N samples it played, in time order; those from before it started are silence.
        v.replayWindow(channel);
        v.analyzer->magnitudes(v.window, v.spectrum);
        v.cachedStamp = v.mixStamp;
        v.cachedChannel = channel;
    }
    return v.spectrum;
}

void SoundSource::describe(ComponentType<SoundSource>& type) {
    type.field("clip", &SoundSource::clip).setOptional();
    type.field("loop", &SoundSource::loop).setOptional();
    type.field("volume", &SoundSource::volume).setOptional();
    type.field("pitch", &SoundSource::pitch).setOptional();
    type.field("spatial", &SoundSource::spatial).setOptional();
    type.field("minDistance", &SoundSource::minDistance).setOptional();
    type.field("maxDistance", &SoundSource::maxDistance).setOptional();
    type.field("playOnAwake", &SoundSource::playOnAwake).setOptional();
    type.check([](const SoundSource& s, std::vector<FieldProblem>& problems) {
        // Written as a negated range so that NaN, which fails every comparison, is reported too.
        if (!(s.pitch >= MinPitch && s.pitch <= MaxPitch))
            problems.push_back(
                {"pitch", "must be " + std::to_string(int(MinPitch * 100)) + " % to " + std::to_string(int(MaxPitch)) + " times"});
        if (!(s.minDistance > 0) || !(s.maxDistance > s.minDistance))
            problems.push_back({"maxDistance", "must be more than minDistance, which must be more than 0"});
        // A source without a clip is valid. A check added below this line would be skipped for it.
        if (s.clip.empty()) return;
        // The lookup reads the file and leaves the clip in the library, so later finds of that
        // name need no disk.
        std::string error;
        if (!SoundLibrary::isPlainName(s.clip))
            problems.push_back({"clip", "\"" + s.clip + "\" is not a sound name (letters, digits, '-', '_' and '/')"});
        else if (!SoundLibrary::global().find(s.clip, error))
            problems.push_back({"clip", error});
    });
}
