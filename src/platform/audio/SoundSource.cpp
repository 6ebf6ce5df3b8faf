// Sound source state.
#include "platform/audio/SoundSource.h"

void SoundSource::onCreate() {
    if (playOnAwake) play();
}

// An inactive object's sounds stop, as they would on a device.
void SoundSource::onDisable() { stop(); }

void SoundSource::play() {
    playing_ = true;
    position_ = 0;
}

void SoundSource::stop() {
    playing_ = false;
    position_ = 0;
}

void SoundSource::describe(ComponentType<SoundSource>& type) {
    type.field("clip", &SoundSource::clip).setOptional();
    type.field("loop", &SoundSource::loop).setOptional();
    type.field("volume", &SoundSource::volume).setOptional();
    type.field("playOnAwake", &SoundSource::playOnAwake).setOptional();
}
