// Handing a vehicle its next waypoint.
#include "traffic/AIWaypoint.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "traffic/AIVehicle.h"

void AIWaypoint::onZoneEnter(Collider& other, const std::string& tag) {
    if (tag != "AI") return;
    AIVehicle* vehicle = other.object().getComponent<AIVehicle>();
    if (!vehicle || vehicle->LookAt.get() != &object()) return;
    // A waypoint without successors keeps the vehicle heading for it.
    if (nextWaypoint.empty()) return;
    vehicle->LookAt = nextWaypoint[size_t(random().range(0, int(nextWaypoint.size())))];
}

void AIWaypoint::describe(ComponentType<AIWaypoint>& type) { type.field("nextWaypoint", &AIWaypoint::nextWaypoint); }
