// Registers the component kinds of navigation: the route graph, GPS guidance and destination triggers.
#pragma once

class ComponentRegistry;

void registerNavigationComponents(ComponentRegistry& registry);
