// The fixed-destination GPS trigger.
#include "navigation/ExemploGPS.h"

// Schedules LoadGPS, under the name describe registers, for StartDelay seconds later; it then
// hands the configured origin and destination to the GPS.
void ExemploGPS::onStart() { invoke("LoadGPS", StartDelay); }

void ExemploGPS::LoadGPS() { gps->LigarGPS(origem, destino); }

void ExemploGPS::describe(ComponentType<ExemploGPS>& type) {
    type.field("origem", &ExemploGPS::origem);
    type.field("destino", &ExemploGPS::destino);
    type.field("gps", &ExemploGPS::gps);
    type.operation("LoadGPS", &ExemploGPS::LoadGPS);
}
