// The turning sky.
#include "shell/GameManagers.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Skybox.h"
#include "platform/core/Log.h"

// Checks once, only to warn: a scene without a sky material still runs, as `onFrame` looks the
// material up again each time.
void GameManagers::onStart() {
    if (!Skybox::sceneMaterial(engine())) logWarning(object().path() + ": GameManagers: the scene has no sky material to turn");
}

// The angle comes from total time, not a per-frame sum: at speed 2, time 90 gives 180 whatever the
// frame rate.
void GameManagers::onFrame() {
    // The angle grows without bound; the sky's shader wraps it.
    if (Material* sky = Skybox::sceneMaterial(engine())) sky->setFloat(Skybox::RotationProperty, float(time().time * double(skyboxspeed)));
}

void GameManagers::describe(ComponentType<GameManagers>& type) { type.field("skyboxspeed", &GameManagers::skyboxspeed); }
