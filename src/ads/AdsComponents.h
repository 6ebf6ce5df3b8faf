// Registers the component kinds of advertising: the ad manager and the ad buttons.
#pragma once

class ComponentRegistry;

void registerAdsComponents(ComponentRegistry& registry);
