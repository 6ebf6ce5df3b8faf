// Where the game's data (scenes/ and assets/) lies: $VILAREJO_DATA when set, else the copy
// installed beside the executable (PREFIX/share/vilarejo for PREFIX/bin/vilarejo), else the
// source tree the game was built from.
#pragma once
#include <filesystem>
#include <optional>

// The installed data folder for an executable at `executable`: the share folder reached from
// its bin folder, when it holds scenes/; nothing otherwise.
std::optional<std::filesystem::path> installedDataFolder(const std::filesystem::path& executable);

// The data folder without an override: $VILAREJO_DATA, else the installed one of the running
// executable, else the source tree.
std::filesystem::path defaultDataFolder();
