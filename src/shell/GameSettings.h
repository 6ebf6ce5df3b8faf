// The game's own settings (the money code, the advert units, the project's links, the traffic's
// density) with their defaults and checks, and the pause menu's entry for the traffic.
#pragma once

// The keys, so that a misspelt key is a compile error rather than an empty setting.
namespace setting {
inline constexpr const char* MoneyCode = "moneyCode";
inline constexpr const char* AdBannerUnit = "adBannerUnit";
inline constexpr const char* AdInterstitialUnit = "adInterstitialUnit";
inline constexpr const char* AdRewardedUnit = "adRewardedUnit";
inline constexpr const char* AdRequestKeyword = "adRequestKeyword";
inline constexpr const char* LinkSocialPage = "linkSocialPage";
inline constexpr const char* LinkVideoChannel = "linkVideoChannel";
inline constexpr const char* LinkPhotoProfile = "linkPhotoProfile";
inline constexpr const char* LinkGroupChat = "linkGroupChat";
inline constexpr const char* LinkSkinBaseFiles = "linkSkinBaseFiles";
inline constexpr const char* LinkSupportForm = "linkSupportForm";
inline constexpr const char* LinkSkinsPage = "linkSkinsPage";
// The traffic's share of its vehicle limits (0 to 2), a choice in the pause menu.
inline constexpr const char* TrafficDensity = "trafficDensity";
}  // namespace setting

// Gives the settings these keys and their defaults, and the pause menu its traffic slider. Called
// once at start, before the settings file is read and before the component kinds register.
void registerGameSettings();
