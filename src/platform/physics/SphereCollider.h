// A sphere collider of `radius` around `center`, scaled by the object's largest scale.
#pragma once
#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Bounds worldBounds() const override;
    static void describe(ComponentType<SphereCollider>& type);
};
