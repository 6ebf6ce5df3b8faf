// Spawn attempts and the spawn zone's occupancy.
#include "traffic/AIInstantiate.h"

#include "platform/core/Engine.h"
#include "traffic/AIVehicle.h"

#include <algorithm>

namespace {
// The first attempts of the spawn points are spread over this many whole seconds.
constexpr int SpreadSeconds = 10;
// A spawn point may be this much farther than the removal distance.
constexpr int SpawnReachBeyondRemoval = 50;
}  // namespace

// Finds the controller above this point, then runs an endless sequence that waits, tests the
// conditions and draws a number for a spawn attempt. The controller supplies the timing, limits
// and chance intervals, while the zone callbacks keep the occupancy count that blocks an attempt.
void AIInstantiate::onStart() {
    SceneObject* parent = object().parentObject();
    controller = parent ? parent->getComponentInParent<AIController>() : nullptr;
    startSequence(InstantiateVehicle());
}

Sequence AIInstantiate::InstantiateVehicle() {
    co_await wait(random().range(0, SpreadSeconds));
    for (;;) {
        co_await wait(controller ? controller->timeToIntantiate : 0);
        // mayAttempt is true only with a controller, which makes reading maxRandon here valid.
        if (mayAttempt()) attemptSpawn(random().range(0.0f, controller->maxRandon));
    }
}

bool AIInstantiate::mayAttempt() const {
    if (currentColliders != 0 || !controller || !controller->canInstantiate) return false;
    const SceneObject* player = controller->player.get();
    if (!player) return false;
    const float d = math::distance(object().position(), player->position());
    // Both bounds are exclusive: with a minimum of 100 and a removal distance of 200, the player
    // must be between 100 and 250 away.
    return d > float(controller->minDistanceToInstantiate) && d < float(controller->distanceToDestroy + SpawnReachBeyondRemoval);
}

void AIInstantiate::attemptSpawn(float r) {
    if (!controller) return;
    // Every entry is tested; with positive weights the open intervals never overlap.
    for (const Ref<Vehicles>& entry : controller->vehiclesToInstantiate) {
        const Vehicles* v = entry.get();
        // A draw exactly on a bound matches no entry: with intervals 0 to 2 and 2 to 5, a draw of
        // 2 spawns nothing.
        if (!v || !(r > v->minChance && r < v->chanceInstantiate)) continue;
        const SceneObject* prefab = v->vehiclePrefab.get();
        if (!prefab) continue;
        SceneObject* car = engine().instantiate(*prefab, object().position(), object().rotation());
        if (!car) continue;
        if (auto* ai = car->getComponent<AIVehicle>()) {
            // The vehicle measures its own removal against this distance, so it has to match the
            // controller's.
            ai->distanceToDestroy = controller->distanceToDestroy;
            ai->LookAt = nextWaypoint;
        }
    }
}

void AIInstantiate::onZoneEnter(Collider&, const std::string&) { ++currentColliders; }

// Held at zero because mayAttempt needs exactly 0; an unmatched exit would otherwise leave -1 and
// block spawning.
void AIInstantiate::onZoneExit(Collider&, const std::string&) { currentColliders = std::max(currentColliders - 1, 0); }

void AIInstantiate::describe(ComponentType<AIInstantiate>& type) {
    type.field("nextWaypoint", &AIInstantiate::nextWaypoint);
    // The search starts at the parent, as in onStart, so a controller on this object itself does
    // not count.
    type.sceneCheck([](const SceneFacts& scene, std::vector<FieldProblem>& p) {
        for (const SceneObjectFacts* o = scene.self().parent; o; o = o->parent)
            if (o->hasKind("AIController")) return;
        p.push_back({"", "needs an AIController on its parent or one of the parent's ancestors"});
    });
}
