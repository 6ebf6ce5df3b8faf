// The shared hooks of the panel-opening zones.
#include "shell/ZonePanel.h"

#include "platform/core/SceneObject.h"

// Entries, exits and the close button only change the zone's flags; onFrame then shows or hides
// the panel to match.
void ZonePanel::onStart() {
    if (const Ref<Button>* close = closeButton()) (*close)->addListener(*this, [this] { clear(); });
}

void ZonePanel::onFrame() { panel()->setActive(occupied()); }

void ZonePanel::onZoneEnter(Collider&, const std::string& tag) { mark(tag, true); }

void ZonePanel::onZoneExit(Collider&, const std::string& tag) { mark(tag, false); }

void ZonePanel::onDisable() {
    clear();
    // Hides the panel at once, without waiting for onFrame.
    if (const ObjectRef& p = panel()) p->setActive(false);
}
