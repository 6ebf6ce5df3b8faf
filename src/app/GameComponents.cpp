// The full list of subsystems whose components scene files can name, and the game's settings
// and controls, registered with the engine before them.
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
#include "shell/GameControls.h"
#include "shell/GameSettings.h"
#include "shell/ShellComponents.h"
#include "showroom/ShowroomComponents.h"
#include "state/StateComponents.h"
#include "traffic/TrafficComponents.h"
#include "workshop/WorkshopComponents.h"

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    // Before the kinds: the pause menu's kind takes the game's setting sliders as fields.
    registerGameSettings();
    registerGameActions();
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

// Static fields outlive an engine, so a later one in the same process would start with the values
// left behind. A subsystem that gains such fields needs its reset called here as well.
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
