// Whole-file writes through mkstemp, fsync and rename.
#include "platform/services/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

bool replaceWholeFile(const fs::path& file, std::string_view bytes, std::string& error) {
    // A bare file name has an empty parent. The temporary file shares the target's folder because
    // rename cannot cross file systems.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    // Fills in the X's in place, so `temporary` then holds the real name for unlink and rename.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const auto fail = [&](int why) {
        error = std::strerror(why);
        ::unlink(temporary.c_str());
        return false;
    };
    struct stat old {};
    mode_t mode = 0;
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, hence the second call. With 022 a new file
        // gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first, since close may overwrite errno.
            const int why = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(why);
        }
        done += size_t(n);
    }
    // mkostemp creates the file as 0600, so the mode is set here. The flush must precede the
    // rename, or a power cut could leave the new name on missing data.
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        const int why = errno;
        ::close(fd);
        return fail(why);
    }
    if (::close(fd) != 0) return fail(errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail(errno);
    return true;
}
