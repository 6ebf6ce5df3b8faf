// The advert buttons: one shows an interstitial, the other a rewarded advert that pays 300.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <functional>

class ControlAd : public Component {
public:
    void InterCaller();
    // `value` is whatever the button passes; the reward is always the same.
    void PremioCaller(float value);

    static void describe(ComponentType<ControlAd>& type);

private:
    // Made on first use and passed again on every later call.
    std::function<void()> rewardAction_;
};
