// Copying the on-screen text to the dashboard.
#include "gadgets/VELOCIMETROMESHPRO.h"

void VELOCIMETROMESHPRO::onFrame() { velocimetro->text = velocanvas->text; }

void VELOCIMETROMESHPRO::describe(ComponentType<VELOCIMETROMESHPRO>& type) {
    type.field("velocimetro", &VELOCIMETROMESHPRO::velocimetro);
    type.field("velocanvas", &VELOCIMETROMESHPRO::velocanvas);
}
