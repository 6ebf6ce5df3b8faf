// The motorbike-only interaction zone.
#include "shell/OffCanvas.h"

void OffCanvas::mark(const std::string& tag, bool inside) {
    if (tag == "Moto") ToDentro = inside;
}

void OffCanvas::describe(ComponentType<OffCanvas>& type) {
    // A scene may start the zone as occupied; without it the flag starts false.
    type.field("ToDentro", &OffCanvas::ToDentro).setOptional();
    type.field("Canvas1", &OffCanvas::Canvas1);
}
