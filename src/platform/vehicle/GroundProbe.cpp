// The downward ground probe of the walking controller, and the layers a mover counts as ground.
#include "platform/vehicle/GroundProbe.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

namespace vehicle {

LayerMask groundLayersFor(const SceneObject& mover) { return DefaultRaycastLayers & ~layerBit(mover.layer()); }

std::optional<float> groundHeight(Engine& engine, const SceneObject& mover, const Vec3& position, float reach, float depth) {
    RaycastHit hit;
    if (!physics::raycast(engine, position + math::Up * reach, -math::Up, reach + depth, &hit, groundLayersFor(mover))) return std::nullopt;
    return hit.point.y;
}

}  // namespace vehicle
