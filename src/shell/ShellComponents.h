// Registers the component kinds of the app shell and interaction zones.
#pragma once

class ComponentRegistry;

void registerShellComponents(ComponentRegistry& registry);
