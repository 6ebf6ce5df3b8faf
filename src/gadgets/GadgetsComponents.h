// Registers the component kinds of vehicle gadgets, instruments and sound effects.
#pragma once

class ComponentRegistry;

void registerGadgetsComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetGadgetsClassState();
