// Finding the game's data: the environment, the installed copy, the source tree.
#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <system_error>

#ifndef VILAREJO_DATA_DIR
#define VILAREJO_DATA_DIR "."
#endif
// The data folder relative to the bin folder, as installed ("../share/vilarejo").
#ifndef VILAREJO_BIN_TO_DATA
#define VILAREJO_BIN_TO_DATA "../share/vilarejo"
#endif

namespace fs = std::filesystem;

std::optional<fs::path> installedDataFolder(const fs::path& executable) {
    if (executable.empty()) return std::nullopt;
    std::error_code ec;
    const fs::path folder = (executable.parent_path() / VILAREJO_BIN_TO_DATA).lexically_normal();
    if (!fs::is_directory(folder / "scenes", ec)) return std::nullopt;
    return folder;
}

fs::path defaultDataFolder() {
    if (const char* env = std::getenv("VILAREJO_DATA"); env && *env) return env;
    std::error_code ec;
    // The running executable, links resolved: a link in /usr/games to PREFIX/bin/vilarejo
    // still finds PREFIX/share/vilarejo.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        if (auto installed = installedDataFolder(self)) return *installed;
    return VILAREJO_DATA_DIR;
}
