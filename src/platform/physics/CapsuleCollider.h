// A capsule collider: `height` end to end along axis `direction` (0 x, 1 y, 2 z), `radius` round.
#pragma once
#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Bounds worldBounds() const override;
    static void describe(ComponentType<CapsuleCollider>& type);
};
