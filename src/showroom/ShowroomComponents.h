// Registers the component kinds of the vehicle showroom.
#pragma once

class ComponentRegistry;

void registerShowroomComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetShowroomClassState();
