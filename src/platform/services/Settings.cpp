// Settings from JSON with compiled-in defaults.
#include "platform/services/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

Settings& Settings::global() {
    static Settings s;
    return s;
}

const std::map<std::string, std::string>& Settings::defaults() {
    static const std::map<std::string, std::string> d = {
        // The code the in-game code field accepts.
        {"moneyCode", "tqz250hmolix"},
    };
    return d;
}

void Settings::reset() { values_ = defaults(); }

std::string Settings::getString(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

std::filesystem::path Settings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "vilarejo" / "settings.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "vilarejo" / "settings.json";
}

bool Settings::load(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems.push_back(file.string() + ": cannot be read; the default settings are used");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        problems.push_back(file.string() + ": is not valid JSON (" + e.what() + "); the default settings are used");
        return false;
    }
    if (!j.is_object()) {
        problems.push_back(file.string() + ": must be a JSON object of settings; the default settings are used");
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!defaults().count(it.key())) {
            problems.push_back(file.string() + ": " + it.key() + ": is not a setting; it was ignored");
            ok = false;
            continue;
        }
        if (!it->is_string()) {
            problems.push_back(file.string() + ": " + it.key() + ": must be a string; the default is used");
            ok = false;
            continue;
        }
        values_[it.key()] = it->get<std::string>();
    }
    return ok;
}
