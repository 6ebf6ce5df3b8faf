// Finding the ground under the walking character, and what a vehicle's wheels count as ground:
// ray casts that never meet the mover itself (movers sit on a layer of their own, which they skip).
#pragma once
#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

#include <optional>

class Engine;
class SceneObject;

namespace vehicle {

// The height of the ground under `position`, looking from `reach` above it down to `depth`
// below it, on every ray-cast layer but the mover's own.
std::optional<float> groundHeight(Engine& engine, const SceneObject& mover, const Vec3& position, float reach, float depth);

// The layers a mover's probe looks at.
LayerMask groundLayersFor(const SceneObject& mover);

}  // namespace vehicle
