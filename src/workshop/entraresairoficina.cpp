// Freezing and releasing the car's body.
#include "workshop/entraresairoficina.h"

#include "platform/core/SceneObject.h"

// Setting holding_ is what lets onFrame release the car later.
void entraresairoficina::entraroficina() {
    carro->isKinematic = true;
    holding_ = true;
}

void entraresairoficina::sairoficina() {
    carro->isKinematic = false;
    holding_ = false;
}

void entraresairoficina::onFrame() {
    // holding_ is tested first, so a body frozen by something else stays frozen. sairoficina
    // clears it, so the release happens once per entry.
    if (holding_ && painel && !painel->activeInHierarchy()) sairoficina();
}

void entraresairoficina::describe(ComponentType<entraresairoficina>& type) {
    type.field("carro", &entraresairoficina::carro);
    type.field("painel", &entraresairoficina::painel).setOptional();
    type.operation("entraroficina", &entraresairoficina::entraroficina);
    type.operation("sairoficina", &entraresairoficina::sairoficina);
}
