// Registers the component kinds of the vehicle workshop.
#pragma once

class ComponentRegistry;

void registerWorkshopComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetWorkshopClassState();
