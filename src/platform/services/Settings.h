// Settings: string values under keys, with defaults, read from
// $XDG_CONFIG_HOME/vilarejo/settings.json (else ~/.config/vilarejo/settings.json). Some are
// secrets (the accepted money code, ad-unit identifiers): they are never logged or shown.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The engine's keys, so that a misspelt key is a compile error rather than an empty setting.
// The game adds its own keys and their defaults with `Settings::addDefault` at start.
namespace setting {
// How the offline advertising SDK answers: loads "fill", "no-fill" or "fail"; a shown advert
// ends when the "player" closes it, by itself once "complete", or "early", before the reward.
inline constexpr const char* OfflineAdLoads = "offlineAdLoads";
inline constexpr const char* OfflineAdEnding = "offlineAdEnding";
// The player's choices in the pause menu: the sound's loudness (0 to 1) and the quality preset
// (0 to 5, empty: the device's default).
inline constexpr const char* SoundVolume = "soundVolume";
inline constexpr const char* QualityPreset = "qualityPreset";
// The day's length in minutes of play (0 stops the clock, up to 24) and the weather ("clear",
// "overcast", "rain", "fog", or "changing" by itself).
inline constexpr const char* DayLength = "dayLength";
inline constexpr const char* Weather = "weather";
// The language the player chose in the pause menu ("pt", "en"; empty: the system's).
inline constexpr const char* Language = "language";
}  // namespace setting

// A number setting kept within [lo, hi]; `fallback` when it is empty or no number.
float settingNumber(const std::string& key, float lo, float hi, float fallback);

class Settings {
public:
    // The process-wide settings, holding the defaults until a file is loaded.
    static Settings& global();

    // What is wrong with a value a file gives for a key (the reason, after the key's name), or
    // nothing when the value will do.
    using Check = std::function<std::optional<std::string>(const std::string& value)>;

    // The value of a key; its default when the file does not give one. A key without a
    // default reads as empty.
    std::string getString(const std::string& key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

    // Makes `key` a setting with this default (the game registers its own at start, before a
    // file is read; the controls' bindings register theirs), so that a file may give it. The
    // value held now becomes the default unless a file already set it. A value a file gives
    // that `check` refuses is reported and the default holds.
    static void addDefault(const std::string& key, const std::string& value, Check check = {});

    // Writes the current values of `keys` into the settings file at once, keeping everything
    // else the file holds as it was written (only those keys' values change, or are added at
    // the end); written whole through a new temporary file renamed over it (replaceWholeFile),
    // keeping the file's mode, under a lock on the folder so that two games changing settings
    // at once keep each other's change. A link is kept and its target written. A file that is
    // there but is not a regular file, is read-only, or is one the reader refuses (not a JSON
    // object, nested too deep) is not touched: false, with the reason in `error`.
    bool write(const std::filesystem::path& file, const std::vector<std::string>& keys, std::string& error) const;

    // Reads a settings file: an object of string values. A missing file is fine (defaults
    // hold). A bad file, or a bad value, is reported in `problems` (naming the file and the key,
    // never a secret's value) and the defaults stay for whatever it could not read.
    bool load(const std::filesystem::path& file, std::vector<std::string>& problems);
    // The same from text (`where` names it in messages).
    bool loadText(const std::string& text, const std::string& where, std::vector<std::string>& problems);
    // Back to the defaults.
    void reset();

    static std::filesystem::path defaultPath();
    static const std::map<std::string, std::string>& defaults();

private:
    Settings() { reset(); }
    std::map<std::string, std::string> values_;
};
