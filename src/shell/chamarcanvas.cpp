// The tag-watching interaction zone.
#include "shell/chamarcanvas.h"

#include "platform/core/SceneObject.h"

void chamarcanvas::onStart() {
    desativaracanvas->addListener(*this, [this] { todentrof(); });
}

void chamarcanvas::onFrame() { Canvas1->setActive(ToDentro); }

// The comparison is exact and case-sensitive. A flag, not a count: leaving one of two
// watched colliders that overlap clears it.
void chamarcanvas::onZoneEnter(Collider&, const std::string& tag) {
    if (tag == nometag) ToDentro = true;
}

void chamarcanvas::onZoneExit(Collider&, const std::string& tag) {
    if (tag == nometag) ToDentro = false;
}

void chamarcanvas::todentrof() { ToDentro = false; }

void chamarcanvas::todentrofalse() { ToDentro = false; }

void chamarcanvas::describe(ComponentType<chamarcanvas>& type) {
    // A scene may start the zone as occupied; without it the flag starts false.
    type.field("ToDentro", &chamarcanvas::ToDentro).setOptional();
    type.field("Canvas1", &chamarcanvas::Canvas1);
    type.field("nometag", &chamarcanvas::nometag);
    type.field("desativaracanvas", &chamarcanvas::desativaracanvas);
    type.operation("todentrofalse", &chamarcanvas::todentrofalse);
}
