// The advert buttons.
#include "ads/ControlAd.h"

#include "ads/AdManager.h"
#include "state/DataGame.h"

namespace {
constexpr float RewardedAdPay = 300;
}  // namespace

void ControlAd::InterCaller() {
    if (AdManager::Dev) AdManager::Dev->ShowInterstitial();
}

void ControlAd::PremioCaller(float) {
    if (!AdManager::Dev) return;
    // Nothing is saved here: the money display stores the new amount on its next frame.
    if (!rewardAction_) rewardAction_ = [] { DataGame::Result += RewardedAdPay; };
    AdManager::Dev->ShowRewardedAd(rewardAction_);
}

void ControlAd::describe(ComponentType<ControlAd>& type) {
    type.operation("InterCaller", &ControlAd::InterCaller);
    type.operation("PremioCaller", &ControlAd::PremioCaller);
}
