// Registers the component kinds of the vehicle showroom.
#pragma once

class ComponentRegistry;

void registerShowroomComponents(ComponentRegistry& registry);
