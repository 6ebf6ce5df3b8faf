// Which of the player's vehicles is in use: what the player drives, rides or walks as now. The
// map, the GPS and anything else that follows the player asks this instead of a fixed object.
#pragma once
#include "platform/core/Handles.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WalkingController.h"

#include <vector>

class Engine;

class VehicleInUse {
public:
    // Notes every vehicle and walking character of the scene, hidden ones too; called once the
    // scene is built (a start hook). Later calls start over.
    void collect(Engine& engine);

    // The object in use now, or none when nothing shows who the player is (a motorbike sat on
    // with its engine off and no driver figure set): a shown walking character (the player is on
    // foot); else a vehicle whose driver figure is shown; else a vehicle that takes input.
    SceneObject* now() const;

    // The object in use now or, when none is, the last one that was; `fallback` before any was.
    SceneObject* follow(SceneObject* fallback);

private:
    std::vector<Ref<VehicleController>> vehicles_;
    std::vector<Ref<WalkingController>> walkers_;
    ObjectRef last_;
};
