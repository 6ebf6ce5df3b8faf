// Registers the component kinds of navigation: the route graph, GPS guidance and destination triggers.
#pragma once

class ComponentRegistry;

void registerNavigationComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetNavigationClassState();
