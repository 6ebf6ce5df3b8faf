// Registers the component kinds of the jobs, the trailer and the tow service.
#pragma once

class ComponentRegistry;

void registerJobsComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetJobsClassState();
