// The component kinds of navigation: the route graph, GPS guidance and destination triggers, as scene files name them.
#include "navigation/NavigationComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerNavigationComponents(ComponentRegistry& registry) {
    (void)registry;
}

void resetNavigationClassState() {
}
