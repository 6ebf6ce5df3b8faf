// The component kinds of the app shell and interaction zones, as scene files name them.
#include "shell/ShellComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "shell/ApplicationManager.h"
#include "shell/CheckConnection.h"
#include "shell/GameManagers.h"
#include "shell/Menu.h"
#include "shell/OffCanvas.h"
#include "shell/SelfDestroyScript.h"
#include "shell/Webfacenew.h"
#include "shell/chamarcanvas.h"
#include "shell/chamarcanvassemtag.h"
#include "shell/graficos2.h"

void registerShellComponents(ComponentRegistry& registry) {
    registry.add<Menu>("Menu");
    registry.add<ApplicationManager>("ApplicationManager");
    registry.add<graficos2>("graficos2");
    registry.add<Webfacenew>("Webfacenew");
    registry.add<CheckConnection>("CheckConnection");
    registry.add<GameManagers>("GameManagers");
    registry.add<chamarcanvas>("chamarcanvas");
    registry.add<chamarcanvassemtag>("chamarcanvassemtag");
    registry.add<OffCanvas>("OffCanvas");
    registry.add<SelfDestroyScript>("SelfDestroyScript");
}

// None of these components has class-level fields.
void resetShellClassState() {}
