// A loudspeaker cone that moves with the bass: every frame it reads the spectrum of the sound
// system's source, finds the loudest narrow band in the bass range, and vibrates the cone
// along its local z axis at that band's frequency, as far as the band is loud.
#pragma once
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Curve.h"

#include <span>
#include <vector>

class SomGraveObj : public Component {
public:
    // The latest spectrum of the source: nSamples magnitudes over 0 to fMax, made at start.
    std::vector<float> spectrum;
    static constexpr int nSamples = 1024;
    // Half the output sample rate (Hz), set at start.
    float fMax = 0;
    // Scene-configured.
    ObjectRef speaker;
    Ref<SoundSource> audiu;
    // Public, with these values unless the scene sets them.
    float excursion = 0.001f;  // cone travel per unit of band level
    int samplesLength = 100;   // bands scanned every frame
    float fidelity = 3;        // band width, Hz
    // A band's weight by its frequency over maxFreq: full to 0.8, easing down to 0 at 1.
    Curve crossover{{{0, 1, 0, 0}, {0.8f, 1, 0, 0}, {1, 0, 0, 0}}};
    float minFreq = 1;        // lower edge of the first band, Hz
    float maxFreq = 300;      // the frequency the crossover maps to 1, Hz
    bool debugExtra = false;  // not read

    // Outputs: the centre (Hz) and weighted level of the band chosen this frame.
    float freq = 0;
    float volume = 0;

    // The mean spectrum level from fLow to fHigh (Hz), read anew from the source; 0 without one.
    float BandVol(float fLow, float fHigh);

    static void describe(ComponentType<SomGraveObj>& type);

private:
    float bandMean(std::span<const float> latest, float fLow, float fHigh) const;

protected:
    void onStart() override;
    void onLateFrame() override;
};
