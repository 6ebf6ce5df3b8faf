// The component kinds of the app shell and interaction zones, as scene files name them.
#include "shell/ShellComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerShellComponents(ComponentRegistry& registry) {
    (void)registry;
}

void resetShellClassState() {
}
