// The component kinds of vehicle gadgets, instruments and sound effects, as scene files name them.
#include "gadgets/GadgetsComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerGadgetsComponents(ComponentRegistry& registry) {
    (void)registry;
}

void resetGadgetsClassState() {
}
