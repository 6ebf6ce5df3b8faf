// Registers the component kinds of vehicle gadgets, instruments and sound effects.
#pragma once

class ComponentRegistry;

void registerGadgetsComponents(ComponentRegistry& registry);
