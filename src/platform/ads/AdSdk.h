// The advertising SDK as the game needs it: initialise, requests with an optional keyword,
// banners, interstitial and rewarded adverts with their callbacks, and the ad inspector.
// Every callback is delivered on the main thread, between frames.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Engine;

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

struct AdInitStatus {
    bool ready = true;
};

// A request: a fresh one, optionally with keywords, built once.
struct AdRequest {
    std::vector<std::string> keywords;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addKeyword(std::string keyword) {
        request_.keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

enum class AdSize { Banner };
enum class AdPosition { Top, Bottom };

// The handles. Each is owned by whoever created or received it; destroying it (or dropping
// it) releases the advert. An advert being shown stays on screen until it is closed.
class BannerAd {
public:
    virtual ~BannerAd() = default;
    // A banner shows itself once a load succeeds (unless hidden).
    virtual void load(const AdRequest& request) = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual bool canShowAd() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual bool canShowAd() const = 0;
    // `onEarned` runs when the player has earned the reward (never for an advert closed early).
    virtual void show(std::function<void(const AdReward&)> onEarned) = 0;
    virtual void destroy() = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;

    virtual void initialize(std::function<void(const AdInitStatus&)> done) = 0;
    virtual std::unique_ptr<BannerAd> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    // The callback receives the advert or an error; either may be absent.
    using InterstitialLoaded = std::function<void(std::unique_ptr<InterstitialAd>, std::optional<AdError>)>;
    using RewardedLoaded = std::function<void(std::unique_ptr<RewardedAd>, std::optional<AdError>)>;
    virtual void loadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) = 0;
    virtual void loadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) = 0;
    virtual void openAdInspector(std::function<void(std::optional<AdError>)> done) = 0;

    // The SDK of an engine (every engine has one).
    static AdSdk& of(Engine& engine);
};
