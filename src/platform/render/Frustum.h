// A view's six clipping planes, from its view-projection matrix, to skip what it cannot see.
#pragma once
#include "platform/core/Math.h"

#include <array>

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    // False only when the sphere lies wholly outside one of the planes.
    bool mayShow(const Vec3& centre, float radius) const;

private:
    std::array<Vec4, 6> planes_;
};
