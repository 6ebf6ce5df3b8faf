// The master volume.
#include "gadgets/volumecamera.h"

#include "platform/audio/Audio.h"

namespace {
// The slider is polled each frame and its value passed to the audio listener, so a change needs no
// listener of its own.
constexpr float StartVolume = 0.5f;
}  // namespace

void volumecamera::onStart() { slidervolumec1->setValue(StartVolume); }

void volumecamera::onFrame() { audio::setListenerVolume(engine(), slidervolumec1->value()); }

void volumecamera::describe(ComponentType<volumecamera>& type) { type.field("slidervolumec1", &volumecamera::slidervolumec1); }
