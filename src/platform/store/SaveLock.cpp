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

std::unique_ptr<SaveLock> SaveLock::acquire(const fs::path& save, std::string& error) {
    std::error_code ec;
    if (!save.parent_path().empty()) fs::create_directories(save.parent_path(), ec);
    // The file the save really is (SQLite follows links too), so that two names of one save share a lock.
    const fs::path real = fs::weakly_canonical(save, ec);
    const fs::path file = lockFileOf(ec ? save : real);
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
        std::string holder(text, n > 0 ? std::size_t(n) : 0);
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        error = "it is in use by another game" + (holder.empty() ? std::string() : " (process " + holder + ")");
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<SaveLock>(new SaveLock(fd));
}

SaveLock::~SaveLock() { ::close(fd_); }
