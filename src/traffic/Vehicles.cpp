// The vehicle table entry's fields, and the load check of its template.
#include "traffic/Vehicles.h"

void Vehicles::describe(ComponentType<Vehicles>& type) {
    type.field("vehiclePrefab", &Vehicles::vehiclePrefab);
    type.field("chanceInstantiate", &Vehicles::chanceInstantiate);
    type.field("minChance", &Vehicles::minChance).setOptional();
    // Waypoints and the traffic count recognise vehicles by the tag, and spawning hands the
    // new vehicle its waypoint through its AIVehicle.
    type.sceneCheck([](const SceneFacts& scene, std::vector<FieldProblem>& p) {
        const SceneObjectFacts* prefab = scene.named("vehiclePrefab");
        if (!prefab) return;
        if (prefab->tag != "AI") p.push_back({"vehiclePrefab", prefab->path + " must be tagged \"AI\", not \"" + prefab->tag + "\""});
        if (!prefab->hasKind("AIVehicle")) p.push_back({"vehiclePrefab", prefab->path + " has no AIVehicle on its root"});
    });
}
