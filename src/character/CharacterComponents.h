// Registers the component kinds of the character: clothing, appearance, getting on and off vehicles.
#pragma once

class ComponentRegistry;

void registerCharacterComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetCharacterClassState();
