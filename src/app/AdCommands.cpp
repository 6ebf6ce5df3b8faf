// The scenario commands of advertising and the app shell.
#include "app/AdCommands.h"

#include "app/GameSession.h"
#include "app/ScenarioScript.h"
#include "platform/core/Engine.h"
#include "platform/ads/OfflineAdSdk.h"
#include "platform/core/NumberText.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Application.h"

namespace {

using Args = std::vector<std::string>;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Every command here returns an empty string on success and otherwise the message to report. The
// arguments exclude the command's own name: for "ads loads fill", a[0] is "loads" and the size is
// 2. A form that matches no branch falls through to the usage text at the end.
std::string adsCommand(GameSession& s, const Args& a) {
    // The pointer is null when the run uses another SDK, and then every ads form is answered with
    // this message.
    OfflineAdSdk* sdk = OfflineAdSdk::of(s.engine());
    if (!sdk) return "this run's advertising SDK is not the offline one";
    if (a[0] == "loads" && a.size() == 2) {
        const auto l = OfflineAdSdk::parseLoads(a[1]);
        if (!l) return "write ads loads fill|no-fill|fail";
        sdk->setLoads(*l);
        return {};
    }
    if (a[0] == "ending" && a.size() == 2) {
        const auto e = OfflineAdSdk::parseEnding(a[1]);
        if (!e) return "write ads ending player|complete|early";
        sdk->setEnding(*e);
        return {};
    }
    if (a[0] == "expect" && a.size() == 4 && a[1] == "requests") {
        const auto f = OfflineAdSdk::parseFormat(a[2]);
        int want = 0;
        if (!f || !parseWhole(a[3], want)) return "write ads expect requests banner|interstitial|rewarded N";
        // With "ads expect requests banner 2" and three requests so far, the message reads "3
        // banner requests, expected 2".
        const int seen = sdk->requestCount(*f);
        if (seen != want) return std::to_string(seen) + " " + a[2] + " requests, expected " + a[3];
        return {};
    }
    if (a[0] == "expect" && a.size() == 3 && a[1] == "showing") {
        const auto f = OfflineAdSdk::parseFormat(a[2]);
        // "none" parses to no format, so f stays empty and the comparison below passes exactly
        // when no advert is showing.
        if (!f && a[2] != "none") return "write ads expect showing interstitial|rewarded|none";
        const auto seen = sdk->showing();
        if (seen != f) return std::string(seen ? OfflineAdSdk::formatName(*seen) : "no advert") + " is showing, expected " + a[2];
        return {};
    }
    if (a[0] == "expect" && a.size() == 3 && a[1] == "banner") {
        if (a[2] != "shown" && a[2] != "hidden" && a[2] != "none") return "write ads expect banner shown|hidden|none";
        const auto b = sdk->bannerShown();
        // The optional has three states: empty is no banner, true is shown, false is hidden. The
        // value has to be read with *b, because b alone is also true for a hidden banner.
        const std::string seen = !b ? "none" : *b ? "shown" : "hidden";
        if (seen != a[2]) return "the banner is " + seen + ", expected " + a[2];
        return {};
    }
    return "write ads loads ... | ads ending ... | ads expect requests|showing|banner ...";
}

std::string networkCommand(GameSession& s, const Args& a) {
    if (a[0] != "online" && a[0] != "offline") return "write network online|offline";
    Application::of(s.engine()).setNetworkOverride(a[0] == "online");
    return {};
}

std::string shellCommand(GameSession& s, const Args& a) {
    if (a[0] != "expect" || a.size() != 3) return "write shell expect link|quality|scene VALUE";
    Application& app = Application::of(s.engine());
    if (a[1] == "link") {
        const std::string& seen = app.lastOpenedAddress();
        // "none" stands for the empty address, which is also how the message below words it.
        const std::string want = a[2] == "none" ? std::string() : a[2];
        if (seen != want) return "the last link opened is " + (seen.empty() ? std::string("none") : quoted(seen)) + ", expected " + a[2];
        return {};
    }
    if (a[1] == "quality") {
        const int seen = QualitySettings::of(s.engine()).level();
        // The numbers are compared as text, so "2" matches level 2 but "02" does not.
        if (std::to_string(seen) != a[2]) return "the quality preset is " + std::to_string(seen) + ", expected " + a[2];
        return {};
    }
    if (a[1] == "scene") {
        // The scene shown now, by name or by build index.
        const Engine& engine = s.engine();
        // Either form will do: a scene with build index 3 passes with its name or with "3".
        const std::string index = std::to_string(engine.sceneBuildIndex());
        if (a[2] != engine.sceneName() && a[2] != index)
            return "the scene is " + engine.sceneName() + " (build index " + index + "), expected " + a[2];
        return {};
    }
    return "write shell expect link|quality|scene VALUE";
}

}  // namespace

void registerAdCommands() {
    // The two numbers bound the argument count, which is why the handlers read a[0] without
    // testing the size. The ads forms run from two arguments (loads fill) to four (expect requests
    // banner 2). Only network also registers a check of its form; the words of ads and shell are
    // tested when their handlers run.
    ScenarioScript::addCommand("ads", 2, 4, adsCommand);
    ScenarioScript::addCommand("network", 1, 1, networkCommand, [](const Args& a) -> std::string {
        return a[0] == "online" || a[0] == "offline" ? "" : "write network online|offline";
    });
    ScenarioScript::addCommand("shell", 3, 3, shellCommand);
}
