// A static triangle mesh (road surfaces): vertices in the object's space and triangles as
// index triples into them.
#pragma once
#include "platform/physics/Collider.h"

#include <vector>

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    Bounds worldBounds() const override;
    static void describe(ComponentType<MeshCollider>& type);
};
