// The ad manager: the one component that talks to the advertising SDK. It keeps a banner per
// scene build index, keeps one interstitial and one rewarded advert loaded, and runs the
// caller's action once a rewarded advert's reward is earned. One instance lives for the run.
#pragma once
#include "platform/ads/AdSdk.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <functional>
#include <memory>
#include <string>

class AdManager : public Component {
public:
    // The SDK's handles, owned here alone; each is empty from the start of a load until it succeeds.
    std::unique_ptr<BannerAd> bannerAd;
    std::unique_ptr<InterstitialAd> interstitialAd;
    std::unique_ptr<RewardedAd> rewardedAd;
    // Scene-configured.
    bool useBanner = false;
    bool disableAds = false;
    // The build index for which a scene load last created the banner.
    int scenee = 0;

    // Ad-unit identifiers and the interstitial's request keyword: settings, never logged.
    const std::string bannerID;
    const std::string interstitialID;
    const std::string rewardedID;
    const std::string requestKeyword;

    // The live manager: set by the first manager's creation hook; empty once it is destroyed.
    inline static AdManager* Dev = nullptr;

    AdManager();

    // The scene-loaded notification (the load mode is never looked at, so it is not passed).
    void LoadScene(int buildIndex);
    void HideBanner(bool hide);
    void BannerView();
    void DestroyBannerAd();
    void LoadRewardedAd();
    void ShowRewardedAd(std::function<void()> action);
    void LoadInterstitialAd();
    void ShowInterstitial();
    void OpenAdInspector();

    static void describe(ComponentType<AdManager>& type);

protected:
    void onCreate() override;
    void onStart() override;
    void onSceneLoaded(int buildIndex) override;
    void onDestroy() override;

private:
    Sequence Wait(float time, std::function<void()> action);
    AdSdk& sdk() const;
    // Controls pass numbers, not booleans: 1 hides, 0 shows.
    void hideBannerFromControl(int hide);
    // A copy that lost to the live manager: it takes no further part while it waits to go.
    bool duplicate_ = false;
};
