// A sound source on a scene object: plays a clip (a WAV file in assets/sounds, by name) once or
// looping, at a volume. This is the model the game's components use; the audio layer mixes
// the sources that are playing to the device (or to a silent device when headless).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

class SoundSource : public Component {
public:
    // Scene-configured.
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    double playbackPosition() const { return position_; }

    static void describe(ComponentType<SoundSource>& type);

protected:
    void onCreate() override;
    void onDisable() override;

private:
    friend class AudioMixer;
    bool playing_ = false;
    double position_ = 0;
};
