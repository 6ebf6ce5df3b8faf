// The road-scrape sound: shown while the vehicle's scrape zone touches the road surface
// (colliders tagged "Pista"). Leaving any one road collider hides it, even inside another.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class RASPARGRAU : public Component {
public:
    // Scene-configured: the object whose sound plays while it is active.
    ObjectRef somrasparplaca;

    static void describe(ComponentType<RASPARGRAU>& type);

protected:
    void onZoneEnter(Collider& other, const std::string& tag) override;
    void onZoneExit(Collider& other, const std::string& tag) override;
};
