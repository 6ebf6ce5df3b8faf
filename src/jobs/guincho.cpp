// The tow menu with three fixed places.
#include "jobs/guincho.h"

#include "platform/core/SceneObject.h"
#include "state/DataGame.h"

// Only position and rotation are set: the vehicle keeps whatever motion it had.
void guincho::tow(const Vec3& position, const Vec3& eulerDegrees, float fee) {
    object().setPosition(position);
    // The place's angles alone decide the heading, applied about z, then x, then y.
    object().setEulerAngles(eulerDegrees);
    DataGame::Result -= fee;
}

void guincho::Setguinchar() { tow(posiinicial, rotacaoinicial, valorguincho); }
void guincho::Setemprego() { tow(posiiniciale, rotacaoiniciale, valorguinchoe); }
void guincho::Setgasolina() { tow(posiinicialg, rotacaoinicialg, valorguinchog); }

void guincho::describe(ComponentType<guincho>& type) {
    type.field("posiinicial", &guincho::posiinicial);
    type.field("rotacaoinicial", &guincho::rotacaoinicial);
    type.field("valorguincho", &guincho::valorguincho);
    type.field("posiiniciale", &guincho::posiiniciale);
    type.field("rotacaoiniciale", &guincho::rotacaoiniciale);
    type.field("valorguinchoe", &guincho::valorguinchoe);
    type.field("posiinicialg", &guincho::posiinicialg);
    type.field("rotacaoinicialg", &guincho::rotacaoinicialg);
    type.field("valorguinchog", &guincho::valorguinchog);
    type.operation("Setguinchar", &guincho::Setguinchar);
    type.operation("Setemprego", &guincho::Setemprego);
    type.operation("Setgasolina", &guincho::Setgasolina);
}
