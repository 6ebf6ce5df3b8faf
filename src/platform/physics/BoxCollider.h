// A box collider: `size` along the object's axes, scaled with it, around `center`.
#pragma once
#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    Bounds worldBounds() const override;
    static void describe(ComponentType<BoxCollider>& type);
};
