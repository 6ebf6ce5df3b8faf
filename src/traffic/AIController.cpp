// The chance table and the traffic count.
#include "traffic/AIController.h"

#include "platform/core/Engine.h"
#include "platform/services/Settings.h"
#include "shell/GameSettings.h"

#include <cmath>

// Start-up looks up the player, turns the table's weights into adjoining intervals and then leaves
// a repeating count running. The table comes first, so the intervals and their upper end are in
// place before the first count. From then on only canInstantiate changes here, following the
// number of objects tagged "AI".
void AIController::onStart() {
    SceneObject* p = engine().findObjectWithTag("Player");
    player = p ? p->ref() : ObjectRef{};
    prepareChanceTable();
    startSequence(CheckVehicles());
}

// Weights w0, w1, w2 become the intervals (0, w0), (w0, w0+w1), (w0+w1, w0+w1+w2).
void AIController::prepareChanceTable() {
    float previous = 0;
    for (size_t i = 0; i < vehiclesToInstantiate.size(); ++i) {
        Vehicles* v = vehiclesToInstantiate[i].get();
        if (!v) continue;
        v->minChance = i == 0 ? 0 : previous;
        // The weight is overwritten by its interval's upper end: 10, 30, 60 become 10, 40, 100,
        // and maxRandon is 100. A second pass would add them up again, to 10, 50, 150.
        v->chanceInstantiate = v->chanceInstantiate + v->minChance;
        previous = v->chanceInstantiate;
    }
    maxRandon = previous;
}

Sequence AIController::CheckVehicles() {
    for (;;) {
        // Waiting first leaves the scene's canInstantiate in force until timeToCheck has passed.
        co_await wait(timeToCheck);
        // The player's traffic density (pause menu) scales the scene's limit, 0 to 2 times.
        const int limit = int(std::lround(float(maxVehicles) * settingNumber(setting::TrafficDensity, 0, 2, 1)));
        // Strictly below: with a limit of 8, the eighth vehicle turns spawning off.
        canInstantiate = int(engine().countObjectsWithTag("AI")) < limit;
    }
}

void AIController::describe(ComponentType<AIController>& type) {
    type.field("vehiclesToInstantiate", &AIController::vehiclesToInstantiate).atLeast(1);
    type.field("minDistanceToInstantiate", &AIController::minDistanceToInstantiate);
    type.field("distanceToDestroy", &AIController::distanceToDestroy);
    type.field("timeToIntantiate", &AIController::timeToIntantiate);
    type.field("timeToCheck", &AIController::timeToCheck);
    type.field("canInstantiate", &AIController::canInstantiate);
    type.field("maxVehicles", &AIController::maxVehicles);
    type.field("maxRandon", &AIController::maxRandon).setOptional();
    type.field("player", &AIController::player).setOptional();
}
