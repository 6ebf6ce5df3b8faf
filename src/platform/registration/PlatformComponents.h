// Registers the engine layer's own components (interface controls, and later physics,
// rendering and sound) with the component registry.
#pragma once

class ComponentRegistry;

void registerPlatformComponents(ComponentRegistry& registry);
