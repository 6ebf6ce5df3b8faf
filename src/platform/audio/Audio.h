// What the game's components ask of the sound system beyond their sources: the output sample
// rate and the listener's volume (the loudness of everything the game plays).
#pragma once

class Engine;

namespace audio {
int outputSampleRate(const Engine& engine);
float listenerVolume(const Engine& engine);
// Kept within 0 to 1.
void setListenerVolume(Engine& engine, float volume);
}  // namespace audio
