// The rules for a screenshot's or a recording's file.
#include "app/OutputFile.h"

#include "platform/services/Settings.h"
#include "platform/store/SaveLock.h"
#include "platform/store/SavePath.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two names of one file: the same path once links and dots are resolved, or the same file
// on the disk (a hard link).
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec, ec2;
    // weakly_canonical needs only the existing front part of a path to be on the disk, so a file
    // not yet made can still be matched by name.
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec), cb = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
    if (!ec && !ec2 && ca == cb) return true;
    struct stat sa {};
    struct stat sb {};
    // stat follows links and fails on a missing file, so this test can only match two names that
    // both exist; device and inode number together identify the file.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::optional<std::string> outputFileProblem(const fs::path& file, const fs::path& save) {
    if (file.empty()) return "no file is given";
    struct stat st {};
    // lstat looks at the name itself, so a link is refused whatever it points to. A missing name
    // passes on to the checks below.
    if (::lstat(file.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return "is a symbolic link";
        if (S_ISDIR(st.st_mode)) return "is a folder";
        if (!S_ISREG(st.st_mode)) return "is not a regular file (a device, a FIFO or a socket)";
    } else if (errno != ENOENT) {
        return "cannot be looked at";
    }
    std::error_code ec;
    const fs::path log = logPathOf(save);
    // The lock file is listed twice because its name comes from the save's path, and the path as
    // given can differ from the one with links resolved.
    const std::vector<std::pair<fs::path, const char*>> own = {
        {save, "is the game's save"},
        {save.string() + "-wal", "is the save's write-ahead log"},
        {save.string() + "-shm", "is the save's shared index"},
        {save.string() + "-journal", "is the save's journal"},
        {log, "is the save's log"},
        {log.string() + ".1", "is the save's log"},
        {SaveLock::lockFileOf(save), "is the save's lock file"},
        {SaveLock::lockFileOf(fs::weakly_canonical(save, ec)), "is the save's lock file"},
        {Settings::defaultPath(), "is the settings file"},
    };
    for (const auto& [path, what] : own)
        if (sameFile(file, path)) return std::string(what);
    // A bare name such as shot.png has no parent path, so the current folder is checked instead.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec)) return "its folder " + folder.string() + " does not exist";
    return std::nullopt;
}
