// Settings from JSON with compiled-in defaults.
#include "platform/services/Settings.h"

#include "platform/core/NumberText.h"
#include "platform/sceneio/JsonText.h"
#include "platform/services/WebAddress.h"

#include <functional>
#include <optional>
#include <set>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <sstream>

// Keeps the current values in one map and the defaults in another, which also decides the keys a
// file may set. The values start as a copy of the defaults; load accepts only a plain file and
// passes its text to loadText, which checks and assigns entry by entry, so one bad entry costs
// only itself. write goes the other way and merges chosen keys into the file on disk. A default
// added at run time must be registered before the file is read, or its key is reported as unknown
// and ignored.
Settings& Settings::global() {
    static Settings s;
    return s;
}

namespace {

// Built at the first call, so the constructor behind global() can copy it however early that runs.
std::map<std::string, std::string>& defaultValues() {
    static std::map<std::string, std::string> d = {
        // The code the in-game code field accepts.
        {setting::MoneyCode, "tqz250hmolix"},
        // The offline advertising SDK takes any identifiers; a real one gets its own here.
        {setting::AdBannerUnit, "vilarejo-offline/banner"},
        {setting::AdInterstitialUnit, "vilarejo-offline/interstitial"},
        {setting::AdRewardedUnit, "vilarejo-offline/rewarded"},
        {setting::AdRequestKeyword, "driving"},
        {setting::OfflineAdLoads, "fill"},
        {setting::OfflineAdEnding, "player"},
        // The project's pages; a release points them at its real accounts.
        {setting::LinkSocialPage, "https://vilarejo.example.org/social"},
        {setting::LinkVideoChannel, "https://vilarejo.example.org/videos"},
        {setting::LinkPhotoProfile, "https://vilarejo.example.org/photos"},
        {setting::LinkGroupChat, "https://vilarejo.example.org/group"},
        {setting::LinkSkinBaseFiles, "https://vilarejo.example.org/skins/base-files"},
        {setting::LinkSupportForm, "https://vilarejo.example.org/support"},
        {setting::LinkSkinsPage, "https://vilarejo.example.org/skins"},
        {setting::SoundVolume, "1"},
        {setting::QualityPreset, ""},
        {setting::TrafficDensity, "1"},
    };
    return d;
}

}  // namespace

const std::map<std::string, std::string>& Settings::defaults() { return defaultValues(); }

// A key that already has a default gets the new one, but its current value stays until reset.
void Settings::addDefault(const std::string& key, const std::string& value) {
    // Asked before the assignment below, which creates the key and would make the answer true.
    const bool known = defaultValues().count(key) != 0;
    defaultValues()[key] = value;
    // emplace leaves an existing value alone. If this call is the one that makes global(), the
    // constructor has just copied the new default and nothing is added.
    if (!known) global().values_.emplace(key, value);
}

bool Settings::write(const std::filesystem::path& file, const std::vector<std::string>& keys, std::string& error) const {
    nlohmann::json j = nlohmann::json::object();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        try {
            j = nlohmann::json::parse(text.str());
        } catch (const nlohmann::json::parse_error&) {
            // Null is no object, so the check below refuses broken text just as it refuses an
            // array.
            j = nullptr;
        }
        if (!in || !j.is_object()) {
            error = file.string() + ": is not a settings object the game can keep; the change was not saved";
            return false;
        }
    }
    // With only soundVolume in `keys`, a file that also holds trafficDensity "0.5" keeps that
    // entry whatever the value in memory.
    for (const std::string& key : keys) j[key] = getString(key);
    // A failure here is not checked on its own: opening the temporary file then fails and is
    // reported.
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
    // Beside the target, so both are in the same directory and the rename can replace the file in
    // one step.
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        // Closing writes out what is still buffered, so a full disk may show only now; the stream
        // is tested afterwards for that reason.
        out.close();
        if (!out) {
            error = file.string() + ": cannot be written; the change was not saved";
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is built before the removal, which reuses `ec` and would overwrite the
        // cause.
        error = file.string() + ": cannot be written (" + ec.message() + "); the change was not saved";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

namespace {

// What is wrong with a value of `key`, for keys that take only some values.
std::optional<std::string> valueProblem(const std::string& key, const std::string& value) {
    // Matched exactly, case included: "Fill" is refused with "must be one of fill, no-fill, fail".
    static const std::map<std::string, std::vector<std::string>> choices = {
        {setting::OfflineAdLoads, {"fill", "no-fill", "fail"}},
        {setting::OfflineAdEnding, {"player", "complete", "early"}},
    };
    if (auto it = choices.find(key); it != choices.end()) {
        for (const std::string& c : it->second)
            if (value == c) return std::nullopt;
        std::string list;
        for (const std::string& c : it->second) list += (list.empty() ? "" : ", ") + c;
        return "must be one of " + list;
    }
    // An empty code would pay whoever leaves the code field empty.
    if (key == setting::MoneyCode && value.empty()) return "must not be empty";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It covers later defaults too: a key that begins with "link" must hold a web address.
    if (key.rfind("link", 0) == 0) {
        if (auto p = webAddressProblem(value)) return "is not an address the game can open: " + *p;
    }
    // Other keys take any text; a number is judged only when settingNumber reads it.
    return std::nullopt;
}

}  // namespace

// Replaces the whole map, so values set under keys without a default disappear as well.
void Settings::reset() { values_ = defaults(); }

std::string Settings::getString(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::filesystem::path Settings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative path here is passed over, as the XDG base directory rules ask, and HOME decides.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "vilarejo" / "settings.json";
    const char* home = std::getenv("HOME");
    // Without HOME the path is relative to the working directory.
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "vilarejo" / "settings.json";
}

bool Settings::load(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::error_code ec;
    // Follows symbolic links, so a link to a plain file is accepted and a dangling one counts as
    // missing. Other failures give a type that is not regular and are reported below.
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return true;
    // A FIFO or a device would block the start or never end; only a plain file is read.
    if (status.type() != std::filesystem::file_type::regular) {
        problems.push_back(file.string() + ": is not a regular file; the default settings are used");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(file.string() + ": cannot be read; the default settings are used");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str(), file.string(), problems);
}

// Accepted values are laid over those already held, and nothing is reset first. False means that
// something was reported, not that nothing was applied: the good entries beside a bad one still
// take effect.
bool Settings::loadText(const std::string& text, const std::string& where, std::vector<std::string>& problems) {
    // The messages never quote the text: a value may be a secret.
    const JsonReadResult r = readJsonText(text);
    if (!r.error.empty()) {
        problems.push_back(where + ": is not valid JSON (" + r.error + "); the default settings are used");
        return false;
    }
    const nlohmann::json& j = r.value;
    if (!j.is_object()) {
        problems.push_back(where + ": must be a JSON object of settings; the default settings are used");
        return false;
    }
    bool ok = true;
    std::set<std::string> outOfRange;
    for (const auto& tokens : r.outOfRange) {
        // The first token is matched against the top-level keys below, so a number nested inside
        // an entry marks the whole entry and it is not reported a second time as not being a
        // string.
        if (!tokens.empty()) outOfRange.insert(tokens.front());
        problems.push_back(where + ": " + jsonLocation(tokens) + ": is a number beyond the range of numbers; settings are strings");
        ok = false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // An unknown key makes the result false but does not stop the entries after it.
        if (!defaults().count(it.key())) {
            problems.push_back(where + ": " + it.key() + ": is not a setting; it was ignored");
            ok = false;
            continue;
        }
        if (outOfRange.count(it.key())) continue;  // told above
        if (!it->is_string()) {
            problems.push_back(where + ": " + it.key() + ": must be a string; the default is used");
            ok = false;
            continue;
        }
        const std::string value = it->get<std::string>();
        if (const auto p = valueProblem(it.key(), value)) {
            problems.push_back(where + ": " + it.key() + ": " + *p + "; the default is used");
            ok = false;
            continue;
        }
        values_[it.key()] = value;
    }
    return ok;
}

float settingNumber(const std::string& key, float lo, float hi, float fallback) {
    const std::string text = Settings::global().getString(key);
    float v = 0;
    // The fallback is returned as given, without being brought into the range.
    if (!parseWhole(text, v)) return fallback;
    // With a range of 0 to 2, a stored "5" gives 2. `lo` must not exceed `hi`, or clamp is
    // undefined.
    return std::clamp(v, lo, hi);
}
