// Scraping on the road.
#include "gadgets/RASPARGRAU.h"

#include "platform/core/SceneObject.h"

namespace {
// Switches the sound's object as road colliders enter and leave. No count of touching colliders is
// kept, so the latest event decides; other tags are ignored.
constexpr const char* RoadTag = "Pista";
}  // namespace

void RASPARGRAU::onZoneEnter(Collider&, const std::string& tag) {
    if (tag == RoadTag) somrasparplaca->setActive(true);
}

void RASPARGRAU::onZoneExit(Collider&, const std::string& tag) {
    if (tag == RoadTag) somrasparplaca->setActive(false);
}

void RASPARGRAU::describe(ComponentType<RASPARGRAU>& type) { type.field("somrasparplaca", &RASPARGRAU::somrasparplaca); }
