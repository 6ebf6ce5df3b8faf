// Registers the component kinds of advertising: the ad manager and the ad buttons.
#pragma once

class ComponentRegistry;

void registerAdsComponents(ComponentRegistry& registry);

// Puts the class-level fields of these components back to their defaults (a fresh process).
void resetAdsClassState();
