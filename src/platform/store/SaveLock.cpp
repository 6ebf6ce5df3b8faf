// The save's lock file: flock(2) on "<save>-lock", with the holder's process id inside for
// the message a second game shows. The kernel lets go of the lock when the process ends,
// however it ends, so a killed game never leaves its save locked.
#include "platform/store/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

fs::path SaveLock::lockFileOf(const fs::path& save) { return fs::path(save.string() + "-lock"); }

fs::path SaveLock::resolved(const fs::path& save) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(save, ec);
    return ec ? save : real;
}

namespace {

// The holder's process id as the lock file gives it: digits alone, or nothing (a planted
// file's text never reaches the terminal).
std::string holderOf(const char* text, ssize_t n) {
    std::string digits;
    for (ssize_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '\n' && i == n - 1)
            break;
        else
            return {};
    }
    return digits.size() <= 10 ? digits : std::string();
}

}  // namespace

std::unique_ptr<SaveLock> SaveLock::acquire(const fs::path& save, std::string& error) {
    std::error_code ec;
    if (!save.parent_path().empty()) fs::create_directories(save.parent_path(), ec);
    // The file the save really is (SQLite follows links too), so that two names of one save share a lock.
    const fs::path real = resolved(save);
    const fs::path file = lockFileOf(real);
    // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO put in the lock's place is refused, not followed or waited on.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = "its lock file " + file.string() + " cannot be opened: " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "its lock file " + file.string() + " is not a regular file";
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        if (why != EWOULDBLOCK) {
            error = "its lock file " + file.string() + " cannot be locked: " + std::strerror(why);
            return nullptr;
        }
        const std::string holder = holderOf(text, n);
        error = "it is in use by another game" + (holder.empty() ? std::string() : " (process " + holder + ")");
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    auto lock = std::unique_ptr<SaveLock>(new SaveLock(fd));
    if (fs::exists(real, ec) && !lock->lockSaveFile(real, error)) return nullptr;
    return lock;
}

bool SaveLock::lockSaveFile(const fs::path& save, std::string& error) {
    // flock, which SQLite's own (POSIX) locks never meet: a second game reaching the same file
    // by another name (a hard link) finds it taken.
    const fs::path real = resolved(save);
    struct stat held {
    }, now{};
    if (saveFd_ >= 0 && ::fstat(saveFd_, &held) == 0 && ::stat(real.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
        held.st_ino == now.st_ino)
        return true;  // the file locked already
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "it cannot be opened to lock it: " + std::string(std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "it is in use by another game (under another name)"
                                   : "it cannot be locked: " + std::string(std::strerror(why));
        return false;
    }
    // A fresh file in place of one kept aside: the new one is locked, the old descriptor let go
    // of only now that nothing of SQLite's is on the old file.
    if (saveFd_ >= 0) ::close(saveFd_);
    saveFd_ = fd;
    return true;
}

SaveLock::~SaveLock() {
    if (saveFd_ >= 0) ::close(saveFd_);
    ::close(fd_);
}
