// The component kinds of the vehicle workshop, as scene files name them.
#include "workshop/WorkshopComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerWorkshopComponents(ComponentRegistry& registry) {
    (void)registry;
}

void resetWorkshopClassState() {
}
