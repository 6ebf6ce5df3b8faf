// World extents and registration of the collider shapes.
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace {

// The world box of an oriented box given by its local centre and half extents.
Bounds orientedBounds(const SceneObject& o, const Vec3& localCentre, const Vec3& localHalf) {
    const Mat4 m = o.localToWorld();
    const Vec3 c = Vec3(m * Vec4(localCentre, 1));
    Vec3 half(0);
    // Each matrix column is a local axis in world space, scale included, so adding the absolute
    // scaled columns gives the box's reach along the world axes. Half extents (1, 1, 1) turned 45
    // degrees about y reach 0.707 + 0.707 = 1.414 along x and z, and 1 along y.
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 col = Vec3(m[axis]) * localHalf[axis];
        half += glm::abs(col);
    }
    return Bounds::around(c, half);
}

// The sign is dropped so that a mirrored object still gets a positive radius: scale (-3, 1, 2)
// gives 3.
float maxAbs(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

Bounds BoxCollider::worldBounds() const { return orientedBounds(object(), center, size * 0.5f); }

void BoxCollider::describe(ComponentType<BoxCollider>& type) {
    describeCommon(type);
    type.field("size", &BoxCollider::size).setOptional();
}

Bounds SphereCollider::worldBounds() const {
    // One factor serves all axes, so the shape stays a sphere and rotation cannot change its box.
    // Radius 0.5 under scale (1, 2, 1) reaches 1 every way.
    const float r = radius * maxAbs(object().lossyScale());
    return Bounds::around(object().transformPoint(center), Vec3(r));
}

void SphereCollider::describe(ComponentType<SphereCollider>& type) {
    describeCommon(type);
    type.field("radius", &SphereCollider::radius).setOptional();
}

Bounds CapsuleCollider::worldBounds() const {
    Vec3 half(radius);
    // The value indexes a three-component vector below, so it is held in range even if the check
    // in describe was not heeded.
    const int axis = std::clamp(direction, 0, 2);
    // The height includes the round ends and cannot shrink the capsule below a sphere: radius 0.5
    // with height 2 reaches 1 along the axis, with height 0.6 it reaches 0.5.
    half[axis] = std::max(radius, height * 0.5f);
    return orientedBounds(object(), center, half);
}

void CapsuleCollider::describe(ComponentType<CapsuleCollider>& type) {
    describeCommon(type);
    type.field("radius", &CapsuleCollider::radius).setOptional();
    type.field("height", &CapsuleCollider::height).setOptional();
    type.field("direction", &CapsuleCollider::direction).setOptional();
    type.check([](const CapsuleCollider& c, std::vector<FieldProblem>& p) {
        if (c.direction < 0 || c.direction > 2) p.push_back({"direction", "must be 0 (x), 1 (y) or 2 (z)"});
    });
}

Bounds MeshCollider::worldBounds() const {
    // Without vertices the loop below would leave the box inside out, with infinite corners; a box
    // of no size at the object stands in.
    if (vertices.empty()) return Bounds::around(object().position(), Vec3(0));
    const Mat4 m = object().localToWorld();
    // Starting inside out lets the first vertex set both corners.
    Bounds b{Vec3(INFINITY), Vec3(-INFINITY)};
    for (const Vec3& v : vertices) {
        const Vec3 w = Vec3(m * Vec4(v, 1));
        b.min = glm::min(b.min, w);
        b.max = glm::max(b.max, w);
    }
    return b;
}

void MeshCollider::describe(ComponentType<MeshCollider>& type) {
    describeCommon(type);
    type.field("vertices", &MeshCollider::vertices);
    type.field("triangles", &MeshCollider::triangles);
    type.check([](const MeshCollider& c, std::vector<FieldProblem>& p) {
        if (c.triangles.size() % 3 != 0) p.push_back({"triangles", "must hold whole triangles (a multiple of three indices)"});
        for (int i : c.triangles)
            if (i < 0 || size_t(i) >= c.vertices.size()) {
                // The first bad index is reported and the rest passed over, so a broken mesh does
                // not flood the list.
                p.push_back(
                    {"triangles", "index " + std::to_string(i) + " is outside the " + std::to_string(c.vertices.size()) + " vertices"});
                break;
            }
    });
}
