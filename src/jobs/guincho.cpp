// The tow menu with three fixed places.
#include "jobs/guincho.h"

#include "jobs/TowMenus.h"

// Each operation hands its own position, rotation and fee to jobs::tow, which moves the object
// carrying this component and then subtracts the fee from DataGame::Result. The three differ only
// in the set of fields they use, and no state is kept between calls, so every call charges again.
void guincho::Setguinchar() { jobs::tow(object(), posiinicial, rotacaoinicial, valorguincho); }
void guincho::Setemprego() { jobs::tow(object(), posiiniciale, rotacaoiniciale, valorguinchoe); }
void guincho::Setgasolina() { jobs::tow(object(), posiinicialg, rotacaoinicialg, valorguinchog); }

void guincho::describe(ComponentType<guincho>& type) {
    type.field("posiinicial", &guincho::posiinicial);
    type.field("rotacaoinicial", &guincho::rotacaoinicial);
    // Subtracted as given, so a fee of 50 lowers the money by 50 and a negative one would raise
    // it.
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
