// The offline advertising SDK.
#include "platform/ads/OfflineAdSdk.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Game time compares with this slack, so that a countdown of whole seconds ends on its frame.
constexpr double TimeSlack = 1e-6;
// Keeps `done` from running inside initialize(): it is posted and arrives from a later draw().
// Initialising at game time 2.0 answers in the first draw at 2.1 or after.
constexpr double InitDelaySeconds = 0.1;

// The handle owns the banner's state; the SDK's list and a pending load hold weak references to
// it. Dropping the handle therefore destroys the panel and turns a load still in flight into a
// no-op.
class OfflineBanner : public BannerAd {
public:
    OfflineBanner(OfflineAdSdk& sdk) : sdk_(&sdk), state_(std::make_shared<OfflineAdSdk::BannerState>()) {}
    ~OfflineBanner() override { destroy(); }
    const std::shared_ptr<OfflineAdSdk::BannerState>& state() const { return state_; }

    void load(const AdRequest&) override {
        if (!state_->destroyed) sdk_->loadBanner(state_);
    }
    void hide() override { setHidden(true); }
    void show() override { setHidden(false); }
    void destroy() override {
        if (!state_->destroyed) sdk_->destroyBanner(*state_);
    }

private:
    // The flag is recorded even while there is no panel. loadBanner's callback reads it when the
    // fill arrives, so a hide() made during the load keeps the banner off the screen.
    void setHidden(bool hidden) {
        state_->hidden = hidden;
        if (SceneObject* p = state_->panel.get()) p->setActive(state_->loaded && !hidden && !state_->destroyed);
    }
    OfflineAdSdk* sdk_;
    std::shared_ptr<OfflineAdSdk::BannerState> state_;
};

// Good for one showing: `shown` is set before present() and is not reset. The running advert lives
// in the SDK's session, not here, so destroying this handle leaves it on screen until it is
// closed.
class OfflineInterstitial : public InterstitialAd {
public:
    explicit OfflineInterstitial(OfflineAdSdk& sdk) : sdk_(&sdk) {}
    // showing() returns an optional, so `!` asks whether some full-screen advert is up, whichever
    // its format. This keeps two adverts from sharing the one panel.
    bool canShowAd() const override { return !state_.shown && !state_.destroyed && !sdk_->showing(); }
    void show() override {
        if (!canShowAd()) return;
        state_.shown = true;
        sdk_->present(OfflineAdSdk::Format::Interstitial, nullptr);
    }
    void destroy() override { state_.destroyed = true; }

private:
    OfflineAdSdk* sdk_;
    OfflineAdSdk::AdState state_;
};

// Follows the same single-use rule as the interstitial. `onEarned` moves into the SDK's session,
// so it can still pay after this handle is gone; when canShowAd() is false it is dropped without
// being called.
class OfflineRewarded : public RewardedAd {
public:
    explicit OfflineRewarded(OfflineAdSdk& sdk) : sdk_(&sdk) {}
    bool canShowAd() const override { return !state_.shown && !state_.destroyed && !sdk_->showing(); }
    void show(std::function<void(const AdReward&)> onEarned) override {
        if (!canShowAd()) return;
        state_.shown = true;
        sdk_->present(OfflineAdSdk::Format::Rewarded, std::move(onEarned));
    }
    void destroy() override { state_.destroyed = true; }

private:
    OfflineAdSdk* sdk_;
    OfflineAdSdk::AdState state_;
};

// Where the SDK's own objects sit on the screen, in reference pixels (see RectLayout).
RectLayout& place(SceneObject& o, std::vector<float> anchor, std::vector<float> offset) {
    RectLayout* l = o.getComponent<RectLayout>();
    if (!l) l = &o.addComponent<RectLayout>();
    l->anchor = std::move(anchor);
    l->offset = std::move(offset);
    return *l;
}

// Finds the child by name or creates it, so the code that lays out a label and the code that later
// rewrites its text reach the same object, provided both use the same name.
TextLabel& label(SceneObject& parent, const char* name) {
    SceneObject* o = parent.findChild(name);
    if (!o) {
        o = &parent.engine().createObject(name, parent.ref());
        o->addComponent<TextLabel>();
    }
    return *o->getComponent<TextLabel>();
}

}  // namespace

AdSdk& AdSdk::of(Engine& engine) {
    // The lookup is by interface, so an SDK module added to the engine beforehand is used as it
    // is. The offline one is installed on the first request that finds none.
    if (AdSdk* sdk = engine.module<AdSdk>()) return *sdk;
    return static_cast<OfflineAdSdk&>(engine.addModule(std::make_unique<OfflineAdSdk>(engine)));
}

OfflineAdSdk::OfflineAdSdk(Engine& engine) : engine_(&engine) {
    // Settings are checked when read; anything else falls back to the defaults here.
    loads_ = parseLoads(Settings::global().getString(setting::OfflineAdLoads)).value_or(Loads::Fill);
    ending_ = parseEnding(Settings::global().getString(setting::OfflineAdEnding)).value_or(Ending::Player);
}

// Goes through AdSdk::of, so asking also installs the offline SDK when the engine has none yet.
OfflineAdSdk* OfflineAdSdk::of(Engine& engine) { return dynamic_cast<OfflineAdSdk*>(&AdSdk::of(engine)); }

// Matches exact lower-case names. Other text, the empty string included, gives nullopt, which the
// constructor turns into Fill.
std::optional<OfflineAdSdk::Loads> OfflineAdSdk::parseLoads(std::string_view s) {
    if (s == "fill") return Loads::Fill;
    if (s == "no-fill") return Loads::NoFill;
    if (s == "fail") return Loads::Fail;
    return std::nullopt;
}

std::optional<OfflineAdSdk::Ending> OfflineAdSdk::parseEnding(std::string_view s) {
    if (s == "player") return Ending::Player;
    if (s == "complete") return Ending::Complete;
    if (s == "early") return Ending::Early;
    return std::nullopt;
}

std::optional<OfflineAdSdk::Format> OfflineAdSdk::parseFormat(std::string_view s) {
    if (s == "banner") return Format::Banner;
    if (s == "interstitial") return Format::Interstitial;
    if (s == "rewarded") return Format::Rewarded;
    return std::nullopt;
}

const char* OfflineAdSdk::formatName(Format f) {
    switch (f) {
        case Format::Banner:
            return "banner";
        case Format::Interstitial:
            return "interstitial";
        case Format::Rewarded:
            return "rewarded";
    }
    return "?";
}

std::optional<OfflineAdSdk::Format> OfflineAdSdk::showing() const {
    if (!session_) return std::nullopt;
    return session_->format;
}

// The first banner in creation order that is loaded and not destroyed decides. No such banner
// gives nullopt, which differs from false, a loaded banner that is hidden.
std::optional<bool> OfflineAdSdk::bannerShown() const {
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->loaded && !b->destroyed) return !b->hidden;
    return std::nullopt;
}

// ---- callbacks ---------------------------------------------------------------------------

void OfflineAdSdk::post(double delay, std::function<void()> run) { pending_.push_back({engine_->time().time + delay, std::move(run)}); }

void OfflineAdSdk::deliver(const char* what, const std::function<void()>& fn) { engine_->guarded(nullptr, what, fn); }

// nullopt means the load is filled. Callers ask when the request is made and carry the result to
// the callback, so setLoads() does not change a load already under way.
std::optional<AdError> OfflineAdSdk::loadOutcome() const {
    switch (loads_) {
        case Loads::Fill:
            return std::nullopt;
        case Loads::NoFill:
            return AdError{NoFillCode, "No fill."};
        case Loads::Fail:
            return AdError{InternalErrorCode, "Internal error: the offline advertising SDK is set to fail loads."};
    }
    return std::nullopt;
}

// Due callbacks run before the session is looked at, so an advert shown from a load callback gets
// its first countdown update in the same draw.
void OfflineAdSdk::draw() {
    const double now = engine_->time().time;
    // Callbacks posted by these callbacks wait for a later frame.
    std::vector<Pending> due;
    // Due entries are moved out before one of them runs, because a callback may post and so
    // reallocate `pending_`. They run in the order they were posted, not by due time: after a long
    // frame, a 0.5 s load posted before a 0.1 s initialisation answers first.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now + TimeSlack) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) deliver("advertising callback", p.run);

    if (session_) {
        const double elapsed = now - session_->startedAt;
        const bool countdownOver = elapsed + TimeSlack >= CountdownSeconds;
        // Tested ahead of the reward, at 2.5 s of the 5 s countdown. Even a long frame that jumps
        // from 2 s to 6 s closes the advert here without paying.
        if (ending_ == Ending::Early && elapsed + TimeSlack >= CountdownSeconds / 2) {
            closeAdvert();
        } else {
            if (countdownOver && session_->format == Format::Rewarded && !session_->rewardPaid) {
                // Set before the callback runs. Under Ending::Player the session stays open after
                // the countdown, and without this flag the reward would be paid again on the next
                // draw.
                session_->rewardPaid = true;
                // Calls a copy: the callback may close the advert, which resets the session and
                // would destroy the function while it is running.
                if (auto onEarned = session_->onEarned) deliver("reward callback", [&] { onEarned(AdReward{"reward", 1}); });
            }
            // `session_` is tested again because the reward callback may have closed the advert.
            if (session_ && countdownOver && ending_ == Ending::Complete) closeAdvert();
        }
        if (session_) updateCountdown();
    }
    updateInspector();
}

// ---- the SDK's operations ------------------------------------------------------------------

void OfflineAdSdk::initialize(std::function<void(const AdInitStatus&)> done) {
    // Set at once, ahead of the posted callback, so the inspector can be opened without waiting
    // for `done`.
    initialized_ = true;
    if (done) post(InitDelaySeconds, [done] { done(AdInitStatus{true}); });
}

std::unique_ptr<BannerAd> OfflineAdSdk::createBanner(const std::string&, AdSize, AdPosition position) {
    auto banner = std::make_unique<OfflineBanner>(*this);
    banner->state()->position = position;
    banners_.push_back(banner->state());
    // Drops the entries of banners whose handles are gone, so the list does not grow with each
    // creation. The new entry stays because `banner` still holds its state.
    std::erase_if(banners_, [](const std::weak_ptr<BannerState>& w) { return w.expired(); });
    return banner;
}

void OfflineAdSdk::loadBanner(const std::shared_ptr<BannerState>& banner) {
    ++requests_[size_t(Format::Banner)];
    // The outcome is fixed here, at request time. A load without fill is counted like the others
    // but ends silently, since BannerAd has no load callback; a banner already loaded stays as it
    // was.
    const bool filled = !loadOutcome();
    std::weak_ptr<BannerState> weak = banner;
    post(LoadDelaySeconds, [this, weak, filled] {
        auto b = weak.lock();
        if (!b || b->destroyed || !filled) return;
        b->loaded = true;
        if (!b->panel) {
            SceneObject& panel = engine_->createObject("Banner", root().ref());
            panel.addComponent<TextLabel>().text = "Anúncio de teste";
            // A phone's banner, 320 x 50, centred on the screen's top or bottom edge.
            const float edge = b->position == AdPosition::Top ? 0.0f : 1.0f;
            // At the bottom the offsets become {-160, -50, 160, 0} from the lower edge, a strip 50
            // high that ends on it; at the top they run from 0 to 50.
            const float top = b->position == AdPosition::Top ? 0.0f : -50.0f;
            RectLayout& bannerPlace = place(panel, {0.5f, edge, 0.5f, edge}, {-160, top, 160, top + 50});
            bannerPlace.background = {0.95f, 0.95f, 0.95f, 1};
            bannerPlace.centred = true;
            panel.getComponent<TextLabel>()->color = {0.1f, 0.1f, 0.1f, 1};
            b->panel = panel.ref();
        }
        b->panel->setActive(!b->hidden);
    });
}

// The flag outlasts the panel: a load still pending sees it and returns instead of creating a new
// one.
void OfflineAdSdk::destroyBanner(BannerState& banner) {
    banner.destroyed = true;
    if (banner.panel) engine_->destroy(banner.panel);
    banner.panel = {};
}

// The handle is created when the answer is delivered, not when it is requested, and `done` gets
// either an advert or an error. A request with an empty `done` is still counted.
template <typename Ad, typename Done>
void OfflineAdSdk::loadFullScreen(Format format, Done done) {
    ++requests_[size_t(format)];
    const std::optional<AdError> error = loadOutcome();
    post(LoadDelaySeconds, [this, error, done] {
        if (!done) return;
        if (error)
            done(nullptr, error);
        else
            done(std::make_unique<Ad>(*this), std::nullopt);
    });
}

void OfflineAdSdk::loadInterstitial(const std::string&, const AdRequest&, InterstitialLoaded done) {
    loadFullScreen<OfflineInterstitial>(Format::Interstitial, std::move(done));
}

void OfflineAdSdk::loadRewarded(const std::string&, const AdRequest&, RewardedLoaded done) {
    loadFullScreen<OfflineRewarded>(Format::Rewarded, std::move(done));
}

// `done` reports that the inspector opened, or why it could not, and does not wait for it to be
// closed. It is posted with no delay, so it runs from draw() and not inside this call.
void OfflineAdSdk::openAdInspector(std::function<void(std::optional<AdError>)> done) {
    if (!initialized_) {
        if (done) post(0, [done] { done(AdError{InternalErrorCode, "The advertising SDK is not initialised."}); });
        return;
    }
    if (!inspector_) {
        SceneObject& panel = engine_->createObject("Inspector", root().ref());
        RectLayout& box = place(panel, {0.5f, 0.5f, 0.5f, 0.5f}, {-220, -150, 220, 150});
        box.background = {0.07f, 0.09f, 0.13f, 0.95f};
        box.modal = true;
        // Five text lines high, matching the five lines updateInspector() writes; a line added
        // there needs more room here.
        place(label(panel, "Summary").object(), {0, 0, 1, 0}, {16, 16, -16, 16 + 5 * RectLayout::TextSize});
        SceneObject& close = engine_->createObject("Close", panel.ref());
        place(close, {0.5f, 1, 0.5f, 1}, {-60, -60, 60, -16});
        Button& b = close.addComponent<Button>();
        b.label = "Fechar";
        const ObjectRef ref = panel.ref();
        b.addListener(b, [ref] {
            if (SceneObject* p = ref.get()) p->setActive(false);
        });
        inspector_ = panel.ref();
    }
    // Activated before the update, because updateInspector() returns early for an inactive panel
    // and the old counts would stay.
    inspector_->setActive(true);
    updateInspector();
    if (done) post(0, [done] { done(std::nullopt); });
}

// ---- the full-screen panel -------------------------------------------------------------------

SceneObject& OfflineAdSdk::root() {
    if (!root_) {
        SceneObject& r = engine_->createObject("OfflineAds");
        r.keepAcrossLoads();
        root_ = r.ref();
        panel_ = {};
        inspector_ = {};
    }
    return *root_;
}

// Built for the first advert and then reused: closeAdvert() just deactivates it, and present()
// rewrites the title and the countdown.
SceneObject& OfflineAdSdk::fullScreenPanel() {
    if (!panel_) {
        SceneObject& panel = engine_->createObject("FullScreen", root().ref());
        RectLayout& cover = place(panel, {0, 0, 1, 1}, {0, 0, 0, 0});
        cover.background = {0.05f, 0.07f, 0.12f, 1};
        cover.modal = true;
        RectLayout& title = place(label(panel, "Title").object(), {0.5f, 0.5f, 0.5f, 0.5f}, {-300, -80, 300, -30});
        title.large = title.centred = true;
        place(label(panel, "Countdown").object(), {0.5f, 0.5f, 0.5f, 0.5f}, {-300, 0, 300, 30}).centred = true;
        SceneObject& close = engine_->createObject("Close", panel.ref());
        // A 64 by 64 square, 16 pixels in from the top and right edges.
        place(close, {1, 0, 1, 0}, {-80, 16, -16, 80});
        Button& b = close.addComponent<Button>();
        b.label = "X";
        // The button owns its listener; the SDK outlives every object of its engine.
        b.addListener(b, [this] { closeAdvert(); });
        panel_ = panel.ref();
    }
    return *panel_;
}

// Replaces whatever session exists, so callers check canShowAd() first. The session must be set
// before updateCountdown(), which does nothing without one.
void OfflineAdSdk::present(Format format, std::function<void(const AdReward&)> onEarned) {
    session_ = Session{format, engine_->time().time, std::move(onEarned)};
    SceneObject& panel = fullScreenPanel();
    label(panel, "Title").text = format == Format::Rewarded ? "Anúncio de teste com prêmio" : "Anúncio de teste";
    panel.setActive(true);
    updateCountdown();
}

void OfflineAdSdk::updateCountdown() {
    if (!session_ || !panel_) return;
    const double left = CountdownSeconds - (engine_->time().time - session_->startedAt);
    // Rounds up, so 2.7 s left reads 3 and zero appears just when draw() counts the countdown as
    // over. The slack keeps a remainder such as 2.0000001 from reading 3.
    const int seconds = std::max(0, int(std::ceil(left - TimeSlack)));
    const bool rewarded = session_->format == Format::Rewarded;
    label(*panel_, "Countdown").text = seconds > 0 ? (rewarded ? "Prêmio em " : "O anúncio termina em ") + std::to_string(seconds) + " s"
                                                   : (rewarded ? "Prêmio ganho: feche o anúncio" : "Feche o anúncio");
}

// Reached from the close button and from draw(), and harmless with no advert up. Resetting the
// session also drops `onEarned`, so a reward not yet paid is lost.
void OfflineAdSdk::closeAdvert() {
    if (!session_) return;
    session_.reset();
    if (SceneObject* p = panel_.get()) p->setActive(false);
}

// Runs on every draw but rewrites the text just while the inspector is visible, so the counts stay
// current as requests are made.
void OfflineAdSdk::updateInspector() {
    SceneObject* panel = inspector_.get();
    if (!panel || !panel->activeInHierarchy()) return;
    const char* answers = loads_ == Loads::Fill ? "com anúncio" : loads_ == Loads::NoFill ? "sem anúncio" : "com erro";
    label(*panel, "Summary").text = std::string("Anúncios de teste (offline)\ncarregamentos respondem: ") + answers +
                                    "\npedidos de banner: " + std::to_string(requestCount(Format::Banner)) +
                                    "\npedidos de tela cheia: " + std::to_string(requestCount(Format::Interstitial)) +
                                    "\npedidos com prêmio: " + std::to_string(requestCount(Format::Rewarded));
}
