// Keeping an unreadable save under a new name, never replacing anything.
#include "platform/store/MoveAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// SQLite keeps these beside a database; they travel with it so that the kept copy stays
// whole and a fresh store never picks up a stale log.
constexpr std::array<std::string_view, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};

// Beyond this many files kept in the same second something else is wrong.
constexpr int kMaxCandidates = 1000;

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool nameIsFree(const fs::path& candidate) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    const fs::file_status status = fs::symlink_status(candidate, ec);
    return status.type() == fs::file_type::not_found;
}

// rename() that fails with EEXIST instead of replacing `to`. Returns 0 or an errno value.
int renameWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    // The file system cannot rename without replacing: a hard link refuses an existing name too.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno == EEXIST) return EEXIST;
    // No hard links either (some removable media): check, then rename. Nothing else writes
    // into a save folder while the game starts, so the gap between the two is harmless.
    if (!nameIsFree(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool candidateIsFree(const fs::path& candidate) {
    if (!nameIsFree(candidate)) return false;
    for (const std::string_view suffix : kCompanionSuffixes) {
        if (!nameIsFree(withSuffix(candidate, suffix))) return false;
    }
    return true;
}

std::optional<fs::path> freeCandidate(const fs::path& file) {
    const fs::path base = withSuffix(file, ".corrupt-" + utcStamp());
    for (int n = 1; n <= kMaxCandidates; ++n) {
        const fs::path candidate = n == 1 ? base : withSuffix(base, "-" + std::to_string(n));
        if (candidateIsFree(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    std::optional<fs::path> target = freeCandidate(file);  // not const: returned by move
    if (!target) {
        error = "no free name beside it to keep it under";
        return std::nullopt;
    }
    // The companions go first: were the game stopped half-way, the original name would still
    // hold the main file, which the next start keeps aside in turn.
    for (const std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (nameIsFree(companion)) continue;
        const fs::path companionTarget = withSuffix(*target, suffix);
        if (const int err = renameWithoutReplacing(companion, companionTarget); err != 0) {
            error = "cannot rename " + companion.string() + " to " + companionTarget.string() + ": " + std::generic_category().message(err);
            return std::nullopt;
        }
    }
    if (const int err = renameWithoutReplacing(file, *target); err != 0) {
        error = "cannot rename it to " + target->string() + ": " + std::generic_category().message(err);
        return std::nullopt;
    }
    return target;
}
