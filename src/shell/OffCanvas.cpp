// The motorbike-only interaction zone.
#include "shell/OffCanvas.h"

#include "platform/core/SceneObject.h"

void OffCanvas::onFrame() { Canvas1->setActive(ToDentro); }

void OffCanvas::onZoneEnter(Collider&, const std::string& tag) {
    if (tag == "Moto") ToDentro = true;
}

void OffCanvas::onZoneExit(Collider&, const std::string& tag) {
    if (tag == "Moto") ToDentro = false;
}

void OffCanvas::describe(ComponentType<OffCanvas>& type) {
    // A scene may start the zone as occupied; without it the flag starts false.
    type.field("ToDentro", &OffCanvas::ToDentro).setOptional();
    type.field("Canvas1", &OffCanvas::Canvas1);
}
