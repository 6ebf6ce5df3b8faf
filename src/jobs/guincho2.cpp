// The free tow menu with five places.
#include "jobs/guincho2.h"

#include "jobs/JobSteps.h"
#include "jobs/TowMenus.h"

void guincho2::irpara(int n) {
    destino = n;
    jobs::placeAt(player, cubos[size_t(n)]);
}

void guincho2::describe(ComponentType<guincho2>& type) { jobs::describePlayerPlaces(type, &guincho2::irpara); }
