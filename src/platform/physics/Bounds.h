// An axis-aligned box in world space.
#pragma once
#include "platform/core/Math.h"

// Axis-aligned box kept as two corners, with overlap and point tests that count the faces as
// inside: boxes spanning 0 to 1 and 1 to 2 on an axis still meet there.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};

    // Half extents must not be negative, or min passes max and contains matches no point.
    static Bounds around(const Vec3& centre, const Vec3& halfExtents) { return {centre - halfExtents, centre + halfExtents}; }
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z && max.z >= o.min.z;
    }
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};
