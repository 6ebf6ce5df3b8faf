// A sound source on a scene object: plays a clip (a WAV file in assets/sounds, by name) once or
// looping, at a volume. This is the model the game's components use; the audio mixer plays
// the sources that are playing to the device (or to a silent device when headless), and
// each source keeps the samples it last sent there, so its spectrum is that of what it plays.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <memory>
#include <span>
#include <string>

struct SoundVoice;

class SoundSource : public Component {
public:
    // Scene-configured.
    std::string clip;
    bool loop = false;
    float volume = 1;
    // The player's own level for this source (the stereo's slider), on top of `volume`.
    float playerVolume = 1;
    // Playback speed: 2 plays the clip an octave higher in half the time (an engine's revs).
    float pitch = 1;
    // Heard from the listener (the camera in use) at full volume up to `minDistance` metres,
    // then fading as minDistance / distance, to silence at `maxDistance`. A source that is
    // not `spatial` is heard alike everywhere.
    bool spatial = true;
    float minDistance = 10;
    float maxDistance = 120;
    // Plays whenever the source becomes active and enabled (its object shown again included).
    bool playOnAwake = false;

    static constexpr float MinPitch = 0.05f, MaxPitch = 8;

    SoundSource();
    ~SoundSource() override;

    void play();
    void stop();
    // A one-shot sound stops playing when the mixer reaches its clip's end.
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    double playbackPosition() const { return position_; }

    // The magnitude spectrum of what this source played most recently: out.size() (a power of
    // two, 64 to 8192) bins over 0 to half the output rate, from the last 2 x out.size()
    // samples of `channel` (0 or 1) it sent to the device, after its volume and before the
    // listener's; rectangular window. All zeros while it is not playing. Reads between two
    // mixes give the same values from a cache; nothing is allocated once the size has been used.
    void getSpectrumData(std::span<float> out, int channel) const;
    // The same spectrum without copying it: a view of `bins` magnitudes that stays valid until
    // the next read of another size or the source's destruction.
    std::span<const float> spectrum(int bins, int channel) const;

    static void describe(ComponentType<SoundSource>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioMixer;
    SoundVoice& voice() const;
    bool playing_ = false;
    double position_ = 0;
    std::unique_ptr<SoundVoice> voice_;
};
