// The fixed-destination GPS trigger.
#include "navigation/ExemploGPS.h"

#include "platform/core/SceneObject.h"

void ExemploGPS::onStart() {
    started = true;
    invoke("LoadGPS", StartDelay);
}

void ExemploGPS::onEnable() {
    // Until onStart has run this does nothing, so the first route is left to the delayed call made
    // there.
    if (started) LoadGPS();
}

void ExemploGPS::onFrame() {
    if (!routed || !destino) return;
    const Vec3 d = destino->position() - routedTo;
    // Both sides are squares: a move of 0.5 gives 0.25 and is ignored, one of 3 gives 9 and routes
    // again.
    if (math::dot(d, d) > NewPlaceDistance * NewPlaceDistance) LoadGPS();
}

void ExemploGPS::LoadGPS() {
    gps->LigarGPS(origem, destino);
    routed = true;
    if (destino) routedTo = destino->position();
}

void ExemploGPS::describe(ComponentType<ExemploGPS>& type) {
    type.field("origem", &ExemploGPS::origem);
    type.field("destino", &ExemploGPS::destino);
    type.field("gps", &ExemploGPS::gps);
    type.operation("LoadGPS", &ExemploGPS::LoadGPS);
}
