// The game's settings and their defaults, registered with the engine's settings.
#include "shell/GameSettings.h"

#include "platform/services/Settings.h"
#include "platform/services/WebAddress.h"
#include "platform/ui/PauseMenu.h"

#include <optional>
#include <string>

namespace {

std::optional<std::string> linkProblem(const std::string& value) {
    if (auto p = webAddressProblem(value)) return "is not an address the game can open: " + *p;
    return std::nullopt;
}

}  // namespace

void registerGameSettings() {
    // The code the in-game code field accepts. An empty code would pay whoever leaves the code
    // field empty.
    Settings::addDefault(setting::MoneyCode, "tqz250hmolix", [](const std::string& value) -> std::optional<std::string> {
        if (value.empty()) return "must not be empty";
        return std::nullopt;
    });
    // The offline advertising SDK takes any identifiers; a real one gets its own here.
    Settings::addDefault(setting::AdBannerUnit, "vilarejo-offline/banner");
    Settings::addDefault(setting::AdInterstitialUnit, "vilarejo-offline/interstitial");
    Settings::addDefault(setting::AdRewardedUnit, "vilarejo-offline/rewarded");
    Settings::addDefault(setting::AdRequestKeyword, "driving");
    // The project's pages; a release points them at its real accounts.
    Settings::addDefault(setting::LinkSocialPage, "https://vilarejo.example.org/social", linkProblem);
    Settings::addDefault(setting::LinkVideoChannel, "https://vilarejo.example.org/videos", linkProblem);
    Settings::addDefault(setting::LinkPhotoProfile, "https://vilarejo.example.org/photos", linkProblem);
    Settings::addDefault(setting::LinkGroupChat, "https://vilarejo.example.org/group", linkProblem);
    Settings::addDefault(setting::LinkSkinBaseFiles, "https://vilarejo.example.org/skins/base-files", linkProblem);
    Settings::addDefault(setting::LinkSupportForm, "https://vilarejo.example.org/support", linkProblem);
    Settings::addDefault(setting::LinkSkinsPage, "https://vilarejo.example.org/skins", linkProblem);
    Settings::addDefault(setting::TrafficDensity, "1");
    // The scenes' pause menus name the traffic's slider "traffic" and bind it to this operation.
    PauseMenu::addSlider({"traffic", "SetTrafficDensity", setting::TrafficDensity, 0, 2, 1});
}
