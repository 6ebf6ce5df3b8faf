// The traffic settings: the vehicle table with its chance intervals, the spawn window around
// the player, the traffic limit and the count that enforces it every timeToCheck seconds.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "traffic/Vehicles.h"

#include <vector>

class AIController : public Component {
public:
    // Scene-configured.
    std::vector<Ref<Vehicles>> vehiclesToInstantiate;
    int minDistanceToInstantiate = 0;
    int distanceToDestroy = 0;
    int timeToIntantiate = 0;
    int timeToCheck = 0;
    bool canInstantiate = false;
    int maxVehicles = 0;
    // Set at start.
    float maxRandon = 0;
    ObjectRef player;

    static void describe(ComponentType<AIController>& type);

protected:
    void onStart() override;

private:
    void prepareChanceTable();
    Sequence CheckVehicles();
};
