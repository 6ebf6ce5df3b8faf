// The stereo's volume and switch.
#include "gadgets/volumecamera.h"

#include <algorithm>
#include <cmath>

void volumecamera::onStart() {
    // Without this the first frame would read the slider's own value back over nivel.
    if (slidervolumec1) slidervolumec1->setValueWithoutNotify(nivel);
    apply();
}

void volumecamera::onFrame() {
    if (slidervolumec1) {
        const float v = slidervolumec1->value();
        // std::clamp would pass NaN through, so it is caught first and becomes 0; 1.4 becomes 1.
        nivel = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    }
    apply();
}

void volumecamera::LigarDesligar() {
    ligado = !ligado;
    apply();
}

// Runs every frame, so play and stop are called only when the sound disagrees with ligado; a sound
// that ends while ligado is true starts again.
void volumecamera::apply() {
    if (botao) botao->lit = ligado;
    if (!som) return;
    som->playerVolume = nivel;
    if (ligado && !som->isPlaying()) som->play();
    if (!ligado && som->isPlaying()) som->stop();
}

void volumecamera::describe(ComponentType<volumecamera>& type) {
    type.field("slidervolumec1", &volumecamera::slidervolumec1);
    type.field("som", &volumecamera::som).setOptional();
    type.field("botao", &volumecamera::botao).setOptional();
    type.operation("LigarDesligar", &volumecamera::LigarDesligar);
}
