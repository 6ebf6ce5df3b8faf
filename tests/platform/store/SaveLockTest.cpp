// One game per save: the second lock on a save is refused and names the game holding it.
#include "platform/store/SaveLock.h"

#include "platform/store/TempFolder.h"

#include <gmock/gmock.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;

TEST(SaveLock, ASecondLockOnTheSameSaveIsRefusedUntilTheFirstLetsGo) {
    const TempFolder folder;
    const auto save = folder / "nested" / "progress.sqlite";
    std::string error;
    auto first = SaveLock::acquire(save, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(SaveLock::acquire(folder / "other.sqlite", error)) << "another save has its own lock";

    EXPECT_FALSE(SaveLock::acquire(save, error));
    EXPECT_EQ(error, "it is in use by another game (process " + std::to_string(::getpid()) + ")");
    // Another name of the same file is the same save.
    writeBytes(save, "");
    std::filesystem::create_symlink(save, folder / "link.sqlite");
    EXPECT_FALSE(SaveLock::acquire(folder / "nested" / ".." / "link.sqlite", error));
    first.reset();
    EXPECT_TRUE(SaveLock::acquire(save, error)) << error;
}

TEST(SaveLock, ALockFileThatIsNoPlainFileIsRefusedWithoutWaiting) {
    const TempFolder folder;
    const auto save = folder / "progress.sqlite";
    ASSERT_EQ(::mkfifo(SaveLock::lockFileOf(save).c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(SaveLock::acquire(save, error));
    EXPECT_THAT(error, HasSubstr("is not a regular file"));
}

// A lock file someone else holds, with text of their choosing: only a process id made of
// digits is ever repeated, so the message cannot carry terminal escapes.
TEST(SaveLock, OnlyAProcessIdInTheLockFileIsRepeated) {
    const TempFolder folder;
    const auto save = folder / "progress.sqlite";
    for (const auto& [text, says] :
         std::vector<std::pair<std::string, std::string>>{{"evil\x1b[31mRED", "it is in use by another game"},
                                                          {"4242\n", "it is in use by another game (process 4242)"},
                                                          {"12345678901234567890", "it is in use by another game"}}) {
        SCOPED_TRACE(text);
        writeBytes(SaveLock::lockFileOf(save), text);
        // Another open file description holds it, as another process would.
        const int fd = ::open(SaveLock::lockFileOf(save).c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        std::string error;
        EXPECT_FALSE(SaveLock::acquire(save, error));
        EXPECT_EQ(error, says);
        ::close(fd);
    }
}

}  // namespace
