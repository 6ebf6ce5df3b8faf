// The ad manager with the offline SDK: start-up loads, rewarded and interstitial cycles, failed
// loads and their log lines, the single instance, the banner per build index, and the buttons.
#include "ads/AdManager.h"

#include "ads/ControlAd.h"
#include "app/GameComponents.h"
#include "platform/ads/OfflineAdSdk.h"
#include "platform/store/LogCapture.h"
#include "state/DataGame.h"
#include "support/EngineFixture.h"

namespace {

using Format = OfflineAdSdk::Format;

// Drives the ad manager through scenes built here as JSON and reads the outcome from the offline
// SDK's request counts, the logged errors and the money in DataGame::Result. A test usually calls
// start(), lets frames pass so that loads and countdowns can finish, then presses the buttons of
// ControlAd or changes scene. AdManager::Dev is the manager under test and outlives the scene that
// made it, so it can be asked again after a scene change.
std::string adScene(int buildIndex, bool useBanner, bool disableAds) {
    return R"({"buildIndex": )" + std::to_string(buildIndex) + R"(, "objects": [
      {"id": "ads", "name": "Ads", "components": [{"kind": "AdManager", "useBanner": )" +
           (useBanner ? "true" : "false") + R"(, "disableAds": )" + (disableAds ? "true" : "false") + R"(}]},
      {"id": "buttons", "name": "Buttons", "components": [{"kind": "ControlAd"}]}]})";
}

class AdManagerTest : public EngineFixture {
protected:
    void start(bool useBanner = true, bool disableAds = false) {
        // The three scenes share the manager's settings and differ in build index alone: 1 for
        // other, 0 for same and menu. A test can so change scene with or without changing the
        // index.
        addScene("other", adScene(1, useBanner, disableAds));
        addScene("same", adScene(0, useBanner, disableAds));
        loadScene("menu", adScene(0, useBanner, disableAds));
        frames(1);
    }
    OfflineAdSdk& sdk() { return *OfflineAdSdk::of(*engine); }
    ControlAd& buttons() { return component<ControlAd>("Buttons"); }
    // Seconds become frames at 60 a second. The added half rounds to the nearest frame, so that a
    // product landing just below a whole number does not lose one: 0.9 gives 54 frames and 1.1
    // gives 66.
    void waitSeconds(double s) { frames(int(s * 60 + 0.5)); }
    void loadNow(const std::string& name) {
        ASSERT_TRUE(engine->loadSceneNow(name));
        // One frame lets the components of the new scene start before the test looks at them.
        frames(1);
    }
};

TEST_F(AdManagerTest, StartLoadsBothFullScreenFormatsAndTheBanner) {
    start();
    ASSERT_NE(AdManager::Dev, nullptr);
    EXPECT_TRUE(sdk().initialized());
    EXPECT_EQ(sdk().requestCount(Format::Rewarded), 1);
    EXPECT_EQ(sdk().requestCount(Format::Interstitial), 1);
    EXPECT_EQ(sdk().requestCount(Format::Banner), 1);
    EXPECT_EQ(AdManager::Dev->rewardedAd, nullptr) << "empty from the start of a load until it succeeds";
    waitSeconds(OfflineAdSdk::LoadDelaySeconds);
    EXPECT_NE(AdManager::Dev->rewardedAd, nullptr);
    EXPECT_NE(AdManager::Dev->interstitialAd, nullptr);
    EXPECT_EQ(sdk().bannerShown(), true);
}

TEST_F(AdManagerTest, WithAdvertisingOffTheRewardIsPaidAtOnceAndNothingElseHappens) {
    start(true, true);
    for (const float value : {0.0f, -5.0f, 1e6f}) buttons().PremioCaller(value);
    EXPECT_EQ(DataGame::Result, 900) << "300 on every press, whatever the button passes";
    buttons().InterCaller();
    AdManager::Dev->HideBanner(true);
    loadNow("other");
    waitSeconds(2);
    EXPECT_FALSE(sdk().initialized());
    for (const Format f : {Format::Banner, Format::Interstitial, Format::Rewarded}) EXPECT_EQ(sdk().requestCount(f), 0);
    // Scene other has build index 1, so a 0 here shows that the manager does not follow scene
    // changes while advertising is off.
    EXPECT_EQ(AdManager::Dev->scenee, 0);
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(AdManagerTest, WithoutAManagerTheButtonsDoNothing) {
    loadScene("bare", R"({"objects": [{"id": "buttons", "name": "Buttons", "components": [{"kind": "ControlAd"}]}]})");
    frames(1);
    buttons().PremioCaller(1);
    buttons().InterCaller();
    // Two seconds are more than the one-second delay after which a manager would load an
    // interstitial, so a late request would be counted too.
    frames(120);
    EXPECT_EQ(DataGame::Result, 0);
    EXPECT_EQ(sdk().requestCount(Format::Interstitial), 0);
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(AdManagerTest, ARewardedAdvertPaysOnlyWhenItsCountdownFinished) {
    struct Case {
        const char* name;
        OfflineAdSdk::Ending ending;
        double closeAfter;  // < 0: the advert ends by itself
        float pay;
        // Includes the load made at start: 1 means that nothing was reloaded, 2 that one new
        // advert was requested.
        int rewardedRequests;
    };
    const Case cases[] = {
        {"closed by the player after the countdown", OfflineAdSdk::Ending::Player, OfflineAdSdk::CountdownSeconds + 0.1, 300, 2},
        {"closed by the player one second early", OfflineAdSdk::Ending::Player, OfflineAdSdk::CountdownSeconds - 1, 0, 1},
        {"played to its end", OfflineAdSdk::Ending::Complete, -1, 300, 2},
        {"ended by the viewer halfway", OfflineAdSdk::Ending::Early, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Money and the single manager are held in statics and the request counts belong to the
        // engine's SDK, so both have to begin anew or one case would add to the next.
        resetAllClassState();
        restart();
        start();
        sdk().setEnding(c.ending);
        waitSeconds(OfflineAdSdk::LoadDelaySeconds);
        buttons().PremioCaller(0);
        ASSERT_EQ(sdk().showing(), Format::Rewarded);
        if (c.closeAfter >= 0) {
            // The two player cases close the advert in the same way and differ only in time: 0.1 s
            // past the countdown pays 300, 1 s short of it pays nothing.
            waitSeconds(c.closeAfter);
            sdk().closeAdvert();
        }
        // Long enough for the adverts that end by themselves to finish, and for a reload to show
        // in the count.
        waitSeconds(OfflineAdSdk::CountdownSeconds + 1);
        EXPECT_EQ(sdk().showing(), std::nullopt);
        EXPECT_EQ(DataGame::Result, c.pay);
        EXPECT_EQ(sdk().requestCount(Format::Rewarded), c.rewardedRequests) << "a new advert only after a reward";
    }
}

TEST_F(AdManagerTest, AFailedRewardedLoadIsLoggedWithItsTextAndNeverRetried) {
    // Banners are off, so the two full-screen formats are the only loads that can fail and exactly
    // two errors are expected.
    addScene("menu", adScene(0, false, false));
    // Has to be set before the scene loads, because the manager makes its requests as it starts;
    // that is why start() is not used here.
    sdk().setLoads(OfflineAdSdk::Loads::NoFill);
    ASSERT_TRUE(engine->loadSceneNow("menu"));
    waitSeconds(1);
    ASSERT_EQ(loggedErrors().size(), 2u);
    EXPECT_EQ(loggedErrors()[0], "RewardedAd failed to loadNo fill.") << "the error's text follows without a separator";
    EXPECT_EQ(loggedErrors()[1], "InterstitialAd failed to load");
    // Loads would succeed from here on, so the unchanged count after 10 s shows that neither the
    // failure nor the button press asks for another advert.
    sdk().setLoads(OfflineAdSdk::Loads::Fill);
    buttons().PremioCaller(0);
    waitSeconds(10);
    EXPECT_EQ(sdk().requestCount(Format::Rewarded), 1);
    EXPECT_EQ(DataGame::Result, 0);
}

TEST_F(AdManagerTest, ShowingAnInterstitialWithNoneReadyLogsAndLoadsASecondLater) {
    start(false);
    buttons().InterCaller();  // still loading
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_EQ(loggedErrors()[0], "Interstitial ad is not ready yet.");
    // The two waits bracket the one-second delay: at 0.9 s there is still one request, at 1.1 s
    // there are two.
    waitSeconds(0.9);
    EXPECT_EQ(sdk().requestCount(Format::Interstitial), 1);
    waitSeconds(0.2);
    EXPECT_EQ(sdk().requestCount(Format::Interstitial), 2);
    EXPECT_EQ(AdManager::Dev->interstitialAd, nullptr) << "the ready one is destroyed when the new load starts";

    // Gives the second load time to finish, so the next press finds an advert to show and adds no
    // error.
    waitSeconds(1);
    buttons().InterCaller();
    EXPECT_EQ(sdk().showing(), Format::Interstitial);
    EXPECT_EQ(loggedErrors().size(), 1u);
    waitSeconds(1.1);
    EXPECT_EQ(sdk().requestCount(Format::Interstitial), 3) << "reloaded after a shown advert too";
}

TEST_F(AdManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsAdverts) {
    start();
    AdManager* first = AdManager::Dev;
    waitSeconds(OfflineAdSdk::LoadDelaySeconds);
    // This scene brings a manager of its own. Its build index equals the menu's, so the banner is
    // not due for replacement and any further request could only come from the copy.
    loadNow("same");
    frames(1);
    EXPECT_EQ(AdManager::Dev, first);
    EXPECT_EQ(engine->findComponents<AdManager>().size(), 1u);
    EXPECT_NE(first->rewardedAd, nullptr);
    EXPECT_EQ(sdk().requestCount(Format::Rewarded), 1) << "the copy started nothing";
    EXPECT_EQ(sdk().requestCount(Format::Banner), 1);
}

TEST_F(AdManagerTest, TheBannerIsReplacedOnlyForANewBuildIndex) {
    start();
    // Kept only to compare addresses: the same pointer after the next scene change means the
    // banner was left alone.
    BannerAd* banner = AdManager::Dev->bannerAd.get();
    loadNow("same");
    EXPECT_EQ(AdManager::Dev->bannerAd.get(), banner);
    EXPECT_EQ(sdk().requestCount(Format::Banner), 1);
    loadNow("other");
    EXPECT_EQ(AdManager::Dev->scenee, 1);
    EXPECT_EQ(sdk().requestCount(Format::Banner), 2);
    // The index is compared with the previous one, not with those already seen, so going back to 0
    // asks for a third banner.
    loadNow("menu");
    EXPECT_EQ(AdManager::Dev->scenee, 0);
    EXPECT_EQ(sdk().requestCount(Format::Banner), 3);
    waitSeconds(OfflineAdSdk::LoadDelaySeconds);
    EXPECT_EQ(sdk().bannerShown(), true);

    // bannerShown has three answers in the steps below: true for a banner on show, false for one
    // that exists but is hidden, and nullopt for none at all.
    AdManager::Dev->HideBanner(true);
    EXPECT_EQ(sdk().bannerShown(), false);
    AdManager::Dev->DestroyBannerAd();
    EXPECT_EQ(sdk().bannerShown(), std::nullopt);
    AdManager::Dev->HideBanner(false);  // nothing to show: harmless
    AdManager::Dev->DestroyBannerAd();
    loadNow("other");
    EXPECT_NE(AdManager::Dev->bannerAd, nullptr) << "useBanner still holds, so a new build index brings one back";
}

TEST_F(AdManagerTest, WithBannersOffNoBannerIsEverMadeAndHideIsHarmless) {
    start(false);
    AdManager::Dev->HideBanner(true);
    loadNow("other");
    // The build index is 1 here but scenee stays 0, as the index is not followed while banners are
    // off.
    EXPECT_EQ(AdManager::Dev->scenee, 0);
    EXPECT_EQ(sdk().requestCount(Format::Banner), 0);
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(AdManagerTest, TheInspectorReportsWhetherItOpened) {
    // With advertising off the manager leaves the SDK uninitialised, which is what makes the first
    // attempt to open the inspector fail.
    start(false, true);
    // Made after start() so that the count of two below covers the inspector's own lines alone.
    LogCapture log;
    AdManager::Dev->OpenAdInspector();
    frames(1);
    const std::vector<std::string> notInitialised = log.at(LogLevel::Info);
    ASSERT_EQ(notInitialised.size(), 2u);
    EXPECT_EQ(notInitialised[0], "Opening Ad inspector.");
    EXPECT_EQ(notInitialised[1], "Ad inspector failed to open with error: The advertising SDK is not initialised.");

    // Initialising the SDK directly, without the manager, is enough for the second attempt to
    // succeed.
    sdk().initialize(nullptr);
    AdManager::Dev->OpenAdInspector();
    frames(1);
    EXPECT_EQ(log.at(LogLevel::Info).back(), "Ad inspector opened successfully.");
    EXPECT_TRUE(object("OfflineAds/Inspector").activeInHierarchy());
}

}  // namespace
