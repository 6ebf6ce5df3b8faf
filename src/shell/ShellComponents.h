// Registers the component kinds of the app shell and interaction zones.
#pragma once

class ComponentRegistry;

void registerShellComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetShellClassState();
