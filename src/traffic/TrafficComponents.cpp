// The component kinds of traffic: spawning, AI vehicles, traffic lights and fine zones, as scene files name them.
#include "traffic/TrafficComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerTrafficComponents(ComponentRegistry& registry) {
    (void)registry;
}

void resetTrafficClassState() {
}
