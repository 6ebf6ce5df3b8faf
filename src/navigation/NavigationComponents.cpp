// The component kinds of navigation: the route graph, GPS guidance and destination triggers, as scene files name them.
#include "navigation/NavigationComponents.h"

#include "navigation/AtivarGPS.h"
#include "navigation/BillBoardIcones.h"
#include "navigation/ExemploGPS.h"
#include "navigation/FloatingOrigin.h"
#include "navigation/GPS.h"
#include "navigation/NomeLocal.h"
#include "navigation/PointEdit.h"
#include "navigation/RouteDrawer.h"
#include "navigation/efangps.h"
#include "platform/core/ComponentRegistry.h"

void registerNavigationComponents(ComponentRegistry& registry) {
    registry.add<PointEdit>("PointEdit");
    registry.add<GPS>("GPS");
    registry.add<RouteDrawer>("RouteDrawer");
    registry.add<ExemploGPS>("ExemploGPS");
    registry.add<AtivarGPS>("AtivarGPS");
    registry.add<efangps>("efangps");
    registry.add<BillBoardIcones>("BillBoardIcones");
    registry.add<FloatingOrigin>("FloatingOrigin");
    registry.add<NomeLocal>("NomeLocal");
}

// Navigation keeps no class-level state.
void resetNavigationClassState() {}
