// Registers the component kinds of the jobs, the trailer and the tow service.
#pragma once

class ComponentRegistry;

void registerJobsComponents(ComponentRegistry& registry);
