// A spawn point: every timeToIntantiate seconds it may create a vehicle of a kind drawn by
// chance, while nothing occupies its trigger zone and the player is inside its window.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "traffic/AIController.h"

class AIInstantiate : public Component {
public:
    // Scene-configured.
    ObjectRef nextWaypoint;

    int occupancy() const { return currentColliders; }
    // One spawn attempt, with the chance draw r (for the sequence and tests).
    void attemptSpawn(float r);

    static void describe(ComponentType<AIInstantiate>& type);

protected:
    void onStart() override;
    void onZoneEnter(Collider& other, const std::string& tag) override;
    void onZoneExit(Collider& other, const std::string& tag) override;

private:
    Sequence InstantiateVehicle();
    bool mayAttempt() const;

    Ref<AIController> controller;
    int32_t currentColliders = 0;
};
