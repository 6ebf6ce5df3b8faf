// The stored form of one waypoint graph node, kept with the scene inside `GPS.points`.
#pragma once
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

#include <vector>

struct Point {
    // Read by nothing; the bake leaves it 0.
    int origin = 0;
    // Indices into `GPS.points` of the nodes this node leads to (edges are one-way).
    std::vector<int> neighbours;
    Vec3 position{0, 0, 0};
    // The node's penalty: it delays the node in the search's order, never adds to a route's cost.
    int weight = 0;

    bool operator==(const Point&) const = default;

    static void describe(RecordType<Point>& type) {
        type.field("origin", &Point::origin).setOptional();
        type.field("neighbours", &Point::neighbours);
        type.field("position", &Point::position);
        type.field("weight", &Point::weight).setOptional();
    }
};
