// A waypoint zone: a traffic vehicle heading for it that drives in gets one of its successors,
// drawn at random, as its next waypoint.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class AIWaypoint : public Component {
public:
    // Scene-configured.
    std::vector<ObjectRef> nextWaypoint;

    static void describe(ComponentType<AIWaypoint>& type);

protected:
    void onZoneEnter(Collider& other, const std::string& tag) override;
};
