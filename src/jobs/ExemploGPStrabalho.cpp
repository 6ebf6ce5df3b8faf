// The freight-job GPS trigger.
#include "jobs/ExemploGPStrabalho.h"

#include "jobs/Trabalho.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

// Switches the GPS on from origem to the current job's entry in destino, through LoadGPS. The
// started flag makes onEnable do nothing before onStart has run, so the first route comes from the
// delayed call.
void ExemploGPStrabalho::onStart() {
    started = true;
    invoke("LoadGPS", StartDelay);
}

void ExemploGPStrabalho::onEnable() {
    if (started) LoadGPS();
}

void ExemploGPStrabalho::LoadGPS() {
    const int job = Trabalho::trabalhoatual;
    // The sign test comes before the cast because a negative job would turn into a huge index.
    if (job < 0 || size_t(job) >= destino.size()) {
        logError(object().path() + ": ExemploGPStrabalho: the current freight job is " + std::to_string(job) +
                 ", which has no entry in destino (" + std::to_string(destino.size()) + " entries); the GPS was not switched on");
        return;
    }
    gps->LigarGPS(origem, destino[size_t(job)]);
}

void ExemploGPStrabalho::describe(ComponentType<ExemploGPStrabalho>& type) {
    type.field("origem", &ExemploGPStrabalho::origem);
    type.field("destino", &ExemploGPStrabalho::destino).atLeast(FreightJobs);
    type.field("gps", &ExemploGPStrabalho::gps);
    type.operation("LoadGPS", &ExemploGPStrabalho::LoadGPS);
}
