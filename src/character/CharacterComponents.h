// Registers the component kinds of the character: clothing, appearance, getting on and off vehicles.
#pragma once

class ComponentRegistry;

void registerCharacterComponents(ComponentRegistry& registry);
