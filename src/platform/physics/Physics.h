// Physics queries: ray casts against the colliders of an engine's scene.
#pragma once
#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

class Collider;
class Engine;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

namespace physics {

// The nearest collider the ray meets within maxDistance on the layers in mask. Trigger zones
// are skipped unless hitTriggers. Returns false (hit untouched) when it meets nothing.
bool raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit = nullptr,
             LayerMask mask = DefaultRaycastLayers, bool hitTriggers = false);

}  // namespace physics
