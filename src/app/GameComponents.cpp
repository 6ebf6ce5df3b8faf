// The full list of subsystems whose components scene files can name.
#include "app/GameComponents.h"

#include "ads/AdsComponents.h"
#include "app/AdCommands.h"
#include "app/PlayRecorder.h"
#include "app/VehicleCommands.h"
#include "character/CharacterComponents.h"
#include "gadgets/GadgetsComponents.h"
#include "jobs/JobsComponents.h"
#include "navigation/NavigationComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/registration/PlatformComponents.h"
#include "shell/ShellComponents.h"
#include "showroom/ShowroomComponents.h"
#include "state/StateComponents.h"
#include "traffic/TrafficComponents.h"
#include "workshop/WorkshopComponents.h"

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry& r = ComponentRegistry::global();
    registerPlatformComponents(r);
    registerStateComponents(r);
    registerShowroomComponents(r);
    registerWorkshopComponents(r);
    registerNavigationComponents(r);
    registerTrafficComponents(r);
    registerJobsComponents(r);
    registerCharacterComponents(r);
    registerGadgetsComponents(r);
    registerAdsComponents(r);
    registerShellComponents(r);
    registerAdCommands();
    registerVehicleCommands();
    registerRecorderCommands();
}

void resetAllClassState() {
    resetStateClassState();
    resetShowroomClassState();
    resetWorkshopClassState();
    resetNavigationClassState();
    resetTrafficClassState();
    resetJobsClassState();
    resetCharacterClassState();
    resetGadgetsClassState();
    resetAdsClassState();
    resetShellClassState();
}
