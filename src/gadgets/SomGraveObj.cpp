// The bass analysis and the cone's motion.
#include "gadgets/SomGraveObj.h"

#include "platform/audio/Audio.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace {
// Below this the cone cannot follow; a band reaching lower is measured from here.
constexpr float LowestFrequency = 20;
}  // namespace

void SomGraveObj::onStart() {
    spectrum.assign(size_t(nSamples), 0.0f);
    fMax = float(audio::outputSampleRate(engine()) / 2);
    // A first read sets up the source's spectrum buffers, so that no frame allocates.
    if (audiu) audiu->getSpectrumData(spectrum, 0);
}

float SomGraveObj::BandVol(float fLow, float fHigh) {
    if (!audiu) return 0;
    return bandMean(audiu->spectrum(nSamples, 0), fLow, fHigh);
}

// The mean of a view of the source's own spectrum from fLow to fHigh: a frame reads it for
// every band it scans.
float SomGraveObj::bandMean(std::span<const float> latest, float fLow, float fHigh) const {
    fLow = std::clamp(fLow, LowestFrequency, fMax);
    fHigh = std::clamp(fHigh, fLow, fMax);
    // A band whose top reaches fMax would name bin nSamples, one past the spectrum: such a
    // band ends at the last bin.
    const int last = nSamples - 1;
    const int first = std::min(int(std::floor(fLow * float(nSamples) / fMax)), last);
    const int top = std::min(int(std::floor(fHigh * float(nSamples) / fMax)), last);
    float sum = 0;
    for (int i = first; i <= top; ++i) sum += latest[size_t(i)];
    return sum / float(top - first + 1);
}

void SomGraveObj::onLateFrame() {
    freq = 0;
    volume = 0;
    if (audiu && samplesLength > 0) {
        audiu->getSpectrumData(spectrum, 0);
        // The source's spectrum, read once for all the bands (nothing plays between them).
        const std::span<const float> latest = audiu->spectrum(nSamples, 0);
        for (int i = 0; i < samplesLength; ++i) {
            const float low = minFreq + fidelity * float(i);
            const float high = minFreq + fidelity + fidelity * float(i);
            // The raw level is compared with the weighted one already kept, and the weight is
            // that of the band chosen before this one.
            const float level = bandMean(latest, low, high);
            if (level > volume) {
                volume = level * crossover.evaluate(freq / maxFreq);
                freq = low + fidelity / 2;
            }
        }
    }
    const double t = time().time;
    speaker->setLocalPosition({0, 0, volume * excursion * float(std::sin(t * double(freq)))});
}

void SomGraveObj::describe(ComponentType<SomGraveObj>& type) {
    type.field("speaker", &SomGraveObj::speaker);
    type.field("audiu", &SomGraveObj::audiu).setOptional();
    type.field("excursion", &SomGraveObj::excursion).setOptional();
    type.field("samplesLength", &SomGraveObj::samplesLength).setOptional();
    type.field("fidelity", &SomGraveObj::fidelity).setOptional();
    type.field("crossover", &SomGraveObj::crossover).setOptional();
    type.field("minFreq", &SomGraveObj::minFreq).setOptional();
    type.field("maxFreq", &SomGraveObj::maxFreq).setOptional();
    type.field("debugExtra", &SomGraveObj::debugExtra).setOptional();
    type.check([](const SomGraveObj& c, std::vector<FieldProblem>& problems) {
        // The crossover is read at a band's frequency over maxFreq.
        if (!(c.maxFreq > 0)) problems.push_back({"maxFreq", "must be above 0 Hz"});
    });
}
