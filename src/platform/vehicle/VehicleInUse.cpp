// The vehicle in use: the walker first, then a seated driver, then whatever takes input.
#include "platform/vehicle/VehicleInUse.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

// Holds handles to the scene's walkers and vehicles and picks the player's object from them in
// three passes of falling priority; within a pass, the first match in collected order wins.
void VehicleInUse::collect(Engine& engine) {
    vehicles_.clear();
    walkers_.clear();
    for (VehicleController* v : engine.findComponents<VehicleController>(true)) vehicles_.emplace_back(v);
    for (WalkingController* w : engine.findComponents<WalkingController>(true)) walkers_.emplace_back(w);
}

SceneObject* VehicleInUse::now() const {
    for (const auto& w : walkers_)
        if (w && w->isActiveAndEnabled()) return &w->object();
    for (const auto& v : vehicles_)
        if (v && v->driver && v->inUse()) return &v->object();
    for (const auto& v : vehicles_)
        if (v && v->inUse()) return &v->object();
    return nullptr;
}

SceneObject* VehicleInUse::follow(SceneObject* fallback) {
    // Nothing else sets last_, so an object that came into use between two calls is not
    // remembered.
    if (SceneObject* o = now()) last_ = o;
    if (SceneObject* o = last_.get()) return o;
    return fallback;
}
