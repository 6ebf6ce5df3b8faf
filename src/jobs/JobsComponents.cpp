// The component kinds of the jobs, the trailer and the tow service, as scene files name them.
#include "jobs/JobsComponents.h"

#include "jobs/Trabalho.h"
#include "platform/core/ComponentRegistry.h"

void registerJobsComponents(ComponentRegistry& registry) {
    registry.add<Trabalho>("Trabalho");
}

void resetJobsClassState() {
    Trabalho::trabalhoatual = 0;
    Trabalho::condicaocarretinhatrabalho = false;
}
