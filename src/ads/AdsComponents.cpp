// The component kinds of advertising: the ad manager and the ad buttons, as scene files name them.
#include "ads/AdsComponents.h"

#include "platform/core/ComponentRegistry.h"

void registerAdsComponents(ComponentRegistry& registry) {
    (void)registry;
}

void resetAdsClassState() {
}
