// One entry of the traffic vehicle table: a template and its spawn weight, which the
// controller's start turns into a chance interval (minChance, chanceInstantiate).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

class Vehicles : public Component {
public:
    // Scene-configured.
    ObjectRef vehiclePrefab;
    float chanceInstantiate = 0;
    float minChance = 0;

    static void describe(ComponentType<Vehicles>& type);
};
