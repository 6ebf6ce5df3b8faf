// Registers the component kinds of the game state, the money display and the money codes.
#pragma once

class ComponentRegistry;

void registerStateComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetStateClassState();
