// A waypoint as designers lay it out: a child of the GPS object, with the waypoints it leads
// to. Only the bake reads it; the running game reads the baked `GPS.points`.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <vector>

class PointEdit : public Component {
public:
    // Scene-configured.
    Ref<PointEdit> origin;
    std::vector<Ref<PointEdit>> neighbours;
    // Baking copies this, not the placement of the waypoint's object.
    Vec3 position{0, 0, 0};
    int weight = 0;
    // What edges to this waypoint are baked as: its place among the GPS object's children.
    int index = 0;

    static void describe(ComponentType<PointEdit>& type);
};
