// The sliding window.
#include "gadgets/abrirvidro.h"

#include "platform/core/SceneObject.h"

// Copies the slider's value into the glass's local z every frame. The reference position is read
// once, at start, so moving that object later has no effect on the glass.
void abrirvidro::onStart() {
    controle->setRange(nivelmin, nivelmax);
    vidro = vidroposicao->localPosition();
}

void abrirvidro::onFrame() {
    vidro.z = controle->value();
    object().setLocalPosition(vidro);
}

void abrirvidro::describe(ComponentType<abrirvidro>& type) {
    type.field("vidroposicao", &abrirvidro::vidroposicao);
    type.field("aberto", &abrirvidro::aberto).setOptional();
    type.field("controle", &abrirvidro::controle);
    type.field("nivelmax", &abrirvidro::nivelmax);
    type.field("nivelmin", &abrirvidro::nivelmin);
}
