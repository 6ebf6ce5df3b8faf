// Freezing and releasing the car's body.
#include "workshop/entraresairoficina.h"

// Both operations write a fixed value to the body's isKinematic flag instead of toggling it, so a
// repeated entry or exit changes nothing further.
void entraresairoficina::entraroficina() { carro->isKinematic = true; }

void entraresairoficina::sairoficina() { carro->isKinematic = false; }

void entraresairoficina::describe(ComponentType<entraresairoficina>& type) {
    type.field("carro", &entraresairoficina::carro);
    type.operation("entraroficina", &entraresairoficina::entraroficina);
    type.operation("sairoficina", &entraresairoficina::sairoficina);
}
