// The GPS marker's place buttons.
#include "navigation/efangps.h"

#include "platform/core/SceneObject.h"

void efangps::irposto() { showMarkerAt(localposto); }
void efangps::iroficina() { showMarkerAt(localoficina); }
void efangps::irlojaderoupas() { showMarkerAt(locallojaderoupas); }

// The three buttons share one marker, so a press replaces the place chosen before. Both localgps
// and the place are dereferenced unchecked and must be set.
void efangps::showMarkerAt(const ObjectRef& place) {
    localgps->setActive(true);
    localgps->moveTo(*place);
}

void efangps::describe(ComponentType<efangps>& type) {
    // Optional because no button uses it; the four references below carry no such mark.
    type.field("player", &efangps::player).setOptional();
    type.field("localposto", &efangps::localposto);
    type.field("locallojaderoupas", &efangps::locallojaderoupas);
    type.field("localoficina", &efangps::localoficina);
    type.field("localgps", &efangps::localgps);
    type.operation("irposto", &efangps::irposto);
    type.operation("iroficina", &efangps::iroficina);
    type.operation("irlojaderoupas", &efangps::irlojaderoupas);
}
