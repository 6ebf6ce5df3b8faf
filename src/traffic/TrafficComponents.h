// Registers the component kinds of traffic: spawning, AI vehicles, traffic lights and fine zones.
#pragma once

class ComponentRegistry;

void registerTrafficComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetTrafficClassState();
