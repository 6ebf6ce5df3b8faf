// The component kinds of advertising: the ad manager and the ad buttons, as scene files name them.
#include "ads/AdsComponents.h"

#include "ads/AdManager.h"
#include "ads/ControlAd.h"
#include "platform/core/ComponentRegistry.h"

void registerAdsComponents(ComponentRegistry& registry) {
    registry.add<AdManager>("AdManager");
    registry.add<ControlAd>("ControlAd");
}

void resetAdsClassState() { AdManager::Dev = nullptr; }
