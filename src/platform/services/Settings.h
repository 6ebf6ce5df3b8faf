// Settings: string values under keys, with compiled-in defaults, read from
// $XDG_CONFIG_HOME/vilarejo/settings.json (else ~/.config/vilarejo/settings.json). Some are
// secrets (the accepted money code, ad-unit identifiers): they are never logged or shown.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class Settings {
public:
    // The process-wide settings, holding the defaults until a file is loaded.
    static Settings& global();

    // The value of a key; the compiled-in default when the file does not give one. A key
    // without a default reads as empty.
    std::string getString(const std::string& key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

    // Reads a settings file: an object of string values. A missing file is fine (defaults
    // hold). A bad file, or a bad value, is reported in `problems` (naming the file and the key,
    // never a secret's value) and the defaults stay for whatever it could not read.
    bool load(const std::filesystem::path& file, std::vector<std::string>& problems);
    // Back to the compiled-in defaults.
    void reset();

    static std::filesystem::path defaultPath();
    static const std::map<std::string, std::string>& defaults();

private:
    Settings() { reset(); }
    std::map<std::string, std::string> values_;
};
