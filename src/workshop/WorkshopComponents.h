// Registers the component kinds of the vehicle workshop.
#pragma once

class ComponentRegistry;

void registerWorkshopComponents(ComponentRegistry& registry);
