// TEMPORARY stand-in until the store lands.
#pragma once
#include <cstdlib>
#include <filesystem>
inline std::filesystem::path defaultSavePath() {
    const char* x = std::getenv("XDG_DATA_HOME");
    if (x && *x && std::filesystem::path(x).is_absolute()) return std::filesystem::path(x) / "vilarejo" / "progress.sqlite";
    const char* h = std::getenv("HOME");
    return std::filesystem::path(h ? h : ".") / ".local" / "share" / "vilarejo" / "progress.sqlite";
}
