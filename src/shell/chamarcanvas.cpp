// The tag-watching interaction zone.
#include "shell/chamarcanvas.h"

// The comparison is exact and case-sensitive.
void chamarcanvas::mark(const std::string& tag, bool inside) {
    if (tag == nometag) ToDentro = inside;
}

void chamarcanvas::todentrofalse() { clear(); }

void chamarcanvas::describe(ComponentType<chamarcanvas>& type) {
    // A scene may start the zone as occupied; without it the flag starts false.
    type.field("ToDentro", &chamarcanvas::ToDentro).setOptional();
    type.field("Canvas1", &chamarcanvas::Canvas1);
    type.field("nometag", &chamarcanvas::nometag);
    type.field("desativaracanvas", &chamarcanvas::desativaracanvas);
    type.operation("todentrofalse", &chamarcanvas::todentrofalse);
}
