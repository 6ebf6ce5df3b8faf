// Where the progress store lives when the command line names no --save PATH.
#include "platform/store/SavePath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Unset, empty and relative values all give nothing, so defaultSavePath() treats them alike and
// goes on to its next choice.
std::optional<fs::path> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    const fs::path path(value);
    if (!path.is_absolute()) return std::nullopt;  // relative values are ignored, as XDG asks
    return path;
}

std::optional<fs::path> homeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when the system states no size; 16384 bytes are used then. The strings
    // that entry points to lie in this buffer, so the folder has to be copied into a path before
    // returning.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error for getpwuid_r(): it returns 0 and leaves found null,
    // hence both tests.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return std::nullopt;
    if (found->pw_dir == nullptr || found->pw_dir[0] != '/') return std::nullopt;
    return fs::path(found->pw_dir);
}

}  // namespace

fs::path defaultSavePath() {
    const fs::path inDataFolder = fs::path("vilarejo") / "progress.sqlite";
    if (const std::optional<fs::path> data = absoluteVariable("XDG_DATA_HOME")) return *data / inDataFolder;
    std::optional<fs::path> home = absoluteVariable("HOME");
    if (!home) home = homeFromPasswordDatabase();
    if (home) return *home / ".local" / "share" / inDataFolder;
    return fs::path("vilarejo") / "progress.sqlite";
}

// Just the last extension is replaced: slot.1.sqlite logs to slot.1.log.
fs::path logPathOf(const fs::path& save) { return fs::path(save).replace_extension(".log"); }

std::optional<std::string> savePathProblem(const fs::path& save) {
    if (save.empty()) return "no path is given";
    if (save.extension() == ".log") return "a .log file is a log, not a save";
    std::error_code ec;
    for (const fs::path& p : {save, logPathOf(save)}) {
        const fs::file_status st = fs::status(p, ec);
        // Tested before ec, because status() may set ec for a missing path as well, and a save yet
        // to be created must pass.
        if (st.type() == fs::file_type::not_found) continue;
        if (ec) return p.string() + " cannot be looked at: " + ec.message();
        if (st.type() != fs::file_type::regular)
            return p.string() + (p == save ? " is not a regular file (a device, a FIFO, a folder?)" : ", its log, is not a regular file");
    }
    return std::nullopt;
}
