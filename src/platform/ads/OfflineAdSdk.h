// The offline advertising SDK: stands in for a real one with no network. Loads answer after a
// short delay (filled, without fill, or failed, as configured); a shown advert is a full-screen
// panel of the interface with a countdown and a close button, and pays its reward only once the
// countdown has finished. Every callback runs on the main thread, after the late-frame hooks.
#pragma once
#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class OfflineAdSdk : public EngineModule, public AdSdk {
public:
    enum class Loads { Fill, NoFill, Fail };
    enum class Ending { Player, Complete, Early };
    enum class Format { Banner, Interstitial, Rewarded };

    static constexpr double LoadDelaySeconds = 0.5;
    static constexpr double CountdownSeconds = 5.0;
    // The error codes a real SDK reports for a failed request and for a request without fill.
    static constexpr int InternalErrorCode = 0;
    static constexpr int NoFillCode = 3;

    // Reads how to answer from the settings (offlineAdLoads, offlineAdEnding).
    explicit OfflineAdSdk(Engine& engine);
    // The engine's offline SDK, or null when it runs another.
    static OfflineAdSdk* of(Engine& engine);

    static std::optional<Loads> parseLoads(std::string_view s);
    static std::optional<Ending> parseEnding(std::string_view s);
    static std::optional<Format> parseFormat(std::string_view s);
    static const char* formatName(Format f);

    // How later loads answer and how later adverts end.
    void setLoads(Loads l) { loads_ = l; }
    void setEnding(Ending e) { ending_ = e; }
    Loads loads() const { return loads_; }
    Ending ending() const { return ending_; }

    bool initialized() const { return initialized_; }
    // Load requests made so far, by format.
    int requestCount(Format f) const { return requests_[size_t(f)]; }
    // The full-screen advert on screen, if any.
    std::optional<Format> showing() const;
    // A loaded banner that is not destroyed: whether it is on screen.
    std::optional<bool> bannerShown() const;
    // As the close button: ends the advert on screen (without reward before the countdown ends).
    void closeAdvert();

    // AdSdk.
    void initialize(std::function<void(const AdInitStatus&)> done) override;
    std::unique_ptr<BannerAd> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    void loadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) override;
    void loadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) override;
    void openAdInspector(std::function<void(std::optional<AdError>)> done) override;

    // Delivers due callbacks and runs the countdown of the advert on screen.
    void draw() override;

    // For the handles.
    struct AdState {
        bool shown = false;
        bool destroyed = false;
        AdPosition position = AdPosition::Top;
    };
    struct BannerState {
        ObjectRef panel;
        bool loaded = false;
        bool hidden = false;
        bool destroyed = false;
        AdPosition position = AdPosition::Top;
    };
    void present(Format format, std::function<void(const AdReward&)> onEarned);
    void loadBanner(const std::shared_ptr<BannerState>& banner);
    void destroyBanner(BannerState& banner);

private:
    struct Pending {
        double due;
        std::function<void()> run;
    };
    struct Session {
        Format format;
        double startedAt;
        std::function<void(const AdReward&)> onEarned;
        bool rewardPaid = false;
    };

    void post(double delay, std::function<void()> run);
    void deliver(const char* what, const std::function<void()>& fn);
    std::optional<AdError> loadOutcome() const;
    // Counts the request and answers it after the load delay: an advert of type Ad, or the
    // error the loads are set to give.
    template <typename Ad, typename Done>
    void loadFullScreen(Format format, Done done);
    SceneObject& root();
    SceneObject& fullScreenPanel();
    void updateCountdown();
    void updateInspector();

    Engine* engine_;
    Loads loads_ = Loads::Fill;
    Ending ending_ = Ending::Player;
    bool initialized_ = false;
    int requests_[3] = {0, 0, 0};
    std::vector<Pending> pending_;
    std::optional<Session> session_;
    std::vector<std::weak_ptr<BannerState>> banners_;
    ObjectRef root_, panel_, inspector_;
};
