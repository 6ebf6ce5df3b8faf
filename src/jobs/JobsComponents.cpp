// The component kinds of the jobs, the trailer and the tow service, as scene files name them.
#include "jobs/JobsComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerJobsComponents(ComponentRegistry& registry) {
    (void)registry;
}

void resetJobsClassState() {
}
