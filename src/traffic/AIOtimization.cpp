// Switching an area's objects with the player's presence.
#include "traffic/AIOtimization.h"

#include "platform/core/SceneObject.h"

// Switches the listed objects on the player's entry and exit, skipping handles without an object;
// nothing runs at start, so they keep their scene state until the first crossing.
void AIOtimization::setAll(bool active) {
    for (const ObjectRef& r : objects)
        if (SceneObject* o = r.get()) o->setActive(active);
}

void AIOtimization::onZoneEnter(Collider&, const std::string& tag) {
    if (tag == "Player") setAll(true);
}

void AIOtimization::onZoneExit(Collider&, const std::string& tag) {
    if (tag == "Player") setAll(false);
}

void AIOtimization::describe(ComponentType<AIOtimization>& type) { type.field("objects", &AIOtimization::objects); }
