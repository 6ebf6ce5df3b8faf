// The ad manager.
#include "ads/AdManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "shell/GameSettings.h"

namespace {
// A new interstitial starts loading this long after each ShowInterstitial.
constexpr float InterstitialReloadSeconds = 1.0f;
}  // namespace

// The identifiers are read once and are const, so settings changed later do not reach a manager
// that already exists.
AdManager::AdManager()
    : bannerID(Settings::global().getString(setting::AdBannerUnit)),
      interstitialID(Settings::global().getString(setting::AdInterstitialUnit)),
      rewardedID(Settings::global().getString(setting::AdRewardedUnit)),
      requestKeyword(Settings::global().getString(setting::AdRequestKeyword)) {}

AdSdk& AdManager::sdk() const { return AdSdk::of(engine()); }

// The first manager claims Dev. A later one marks itself before asking to be destroyed, so that
// its start and scene hooks do nothing if they still run.
void AdManager::onCreate() {
    if (Dev) {
        duplicate_ = true;
        engine().destroy(objectRef());
        return;
    }
    Dev = this;
    // Keeps the loaded adverts and Dev valid when the scene changes.
    object().keepAcrossLoads();
}

// The check matters when a duplicate goes: it must not clear the live manager's pointer.
void AdManager::onDestroy() {
    if (Dev == this) Dev = nullptr;
}

void AdManager::onStart() {
    if (duplicate_ || disableAds) return;
    sdk().initialize([](const AdInitStatus&) {});
    LoadRewardedAd();
    LoadInterstitialAd();
    if (useBanner) BannerView();
}

void AdManager::onSceneLoaded(int buildIndex) {
    if (!duplicate_) LoadScene(buildIndex);
}

// scenee starts at 0, so a first load of index 0 creates nothing here and leaves the banner to
// onStart. Loads of 0, 1, 1, 0 create a banner at the second and fourth.
void AdManager::LoadScene(int buildIndex) {
    if (buildIndex == scenee || !useBanner || disableAds) return;
    scenee = buildIndex;
    BannerView();
}

// Replaces any existing banner, destroying the old one first. It does not look at useBanner or
// disableAds; its callers here do.
void AdManager::BannerView() {
    if (bannerAd) bannerAd->destroy();
    bannerAd = sdk().createBanner(bannerID, AdSize::Banner, AdPosition::Top);
    bannerAd->load(AdRequestBuilder().build());
}

void AdManager::HideBanner(bool hide) {
    // Without a banner (banners off, or destroyed) there is nothing to hide or show.
    if (disableAds || !bannerAd) return;
    if (hide)
        bannerAd->hide();
    else
        bannerAd->show();
}

void AdManager::hideBannerFromControl(int hide) { HideBanner(hide != 0); }

// May be called repeatedly. Afterwards HideBanner has no effect until BannerView makes a new
// banner.
void AdManager::DestroyBannerAd() {
    if (!bannerAd) return;
    bannerAd->destroy();
    bannerAd.reset();
}

void AdManager::LoadRewardedAd() {
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    // The answer may come after this manager is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    const Ref<AdManager> self(this);
    sdk().loadRewarded(rewardedID, AdRequestBuilder().build(), [self](std::unique_ptr<RewardedAd> ad, std::optional<AdError> error) {
        AdManager* m = self.get();
        if (ad && !error && m) {
            m->rewardedAd = std::move(ad);
            return;
        }
        // Reached when the load failed or the manager has gone. An advert that arrives with no
        // manager to own it is destroyed without a log line.
        if (ad) ad->destroy();
        // The error's text follows directly; there is no retry.
        if (!ad || error) logError("RewardedAd failed to load" + (error ? error->message : std::string()));
    });
}

// When no advert is ready the call ends silently and the action is dropped, not kept for later.
// Otherwise the action runs only from the reward callback, which then loads the next advert.
void AdManager::ShowRewardedAd(std::function<void()> action) {
    if (disableAds) {
        // Advertising is off: the reward comes without an advert.
        if (action) action();
        return;
    }
    if (!rewardedAd || !rewardedAd->canShowAd()) return;
    const Ref<AdManager> self(this);
    rewardedAd->show([self, action](const AdReward&) {
        if (action) action();
        if (AdManager* m = self.get()) m->LoadRewardedAd();
    });
}

// The old advert is released before the request, so ShowInterstitial finds nothing to show until
// the new load succeeds. The callback follows the same ownership rules as the rewarded one.
void AdManager::LoadInterstitialAd() {
    if (interstitialAd) {
        interstitialAd->destroy();
        interstitialAd.reset();
    }
    const Ref<AdManager> self(this);
    const AdRequest request = AdRequestBuilder().addKeyword(requestKeyword).build();
    sdk().loadInterstitial(interstitialID, request, [self](std::unique_ptr<InterstitialAd> ad, std::optional<AdError> error) {
        AdManager* m = self.get();
        if (ad && !error && m) {
            m->interstitialAd = std::move(ad);
            return;
        }
        if (ad) ad->destroy();
        if (!ad || error) logError("InterstitialAd failed to load");
    });
}

void AdManager::ShowInterstitial() {
    if (disableAds) return;
    if (interstitialAd && interstitialAd->canShowAd())
        interstitialAd->show();
    else
        logError("Interstitial ad is not ready yet.");
    // Runs whether or not an advert was shown, so a call that found none ready also starts a fresh
    // load.
    startSequence(Wait(InterstitialReloadSeconds, [this] { LoadInterstitialAd(); }));
}

// Both parameters are taken by value because the coroutine still uses them after its caller has
// returned.
Sequence AdManager::Wait(float time, std::function<void()> action) {
    co_await wait(time);
    if (action) action();
}

// The callback receives an error only on failure; an empty one means the inspector opened.
void AdManager::OpenAdInspector() {
    logInfo("Opening Ad inspector.");
    sdk().openAdInspector([](std::optional<AdError> error) {
        if (error)
            logInfo("Ad inspector failed to open with error: " + error->message);
        else
            logInfo("Ad inspector opened successfully.");
    });
}

// The strings are the names under which fields and operations are registered, so they must stay in
// step with whatever refers to them. HideBanner is bound to the numeric wrapper, not to the method
// of that name.
void AdManager::describe(ComponentType<AdManager>& type) {
    type.field("useBanner", &AdManager::useBanner);
    type.field("disableAds", &AdManager::disableAds);
    // A control passes 1 to hide the banner and 0 to show it.
    type.operation("HideBanner", &AdManager::hideBannerFromControl);
    type.operation("DestroyBannerAd", &AdManager::DestroyBannerAd);
    type.operation("OpenAdInspector", &AdManager::OpenAdInspector);
    type.operation("ShowInterstitial", &AdManager::ShowInterstitial);
}
