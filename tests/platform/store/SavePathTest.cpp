// Where the save lives by default: XDG_DATA_HOME when it is usable, else the home folder.
#include "platform/store/SavePath.h"

#include "platform/store/TempFolder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for the length of a scope.
class ScopedVariable {
public:
    // The old value is copied into a string before the change, because setenv may invalidate the
    // pointer that getenv returned. A nullopt value unsets the variable, while "" sets it to
    // empty; the two are separate cases below.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // An empty old_ means the variable was not set before, so it is removed again and not left as
    // an empty string.
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object. The tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Looks the home folder up by user id and doesn't depend on HOME, so it stays valid while a case
// unsets or changes that variable.
std::string passwordHome() { return getpwuid(getuid())->pw_dir; }

TEST(SavePath, FollowsXdgDataHomeThenTheHomeFolder) {
    struct Case {
        const char* behaviour;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // Each row drops to the next source when one is unset, empty or relative: "data" gives way to
    // HOME, and a HOME of "ana" gives way to the password database.
    const Case cases[] = {
        {"an absolute XDG_DATA_HOME wins", "/data/ana", "/home/ana", "/data/ana/vilarejo/progress.sqlite"},
        {"no XDG_DATA_HOME: under HOME", std::nullopt, "/home/ana", "/home/ana/.local/share/vilarejo/progress.sqlite"},
        {"an empty XDG_DATA_HOME is ignored", "", "/home/ana", "/home/ana/.local/share/vilarejo/progress.sqlite"},
        {"a relative XDG_DATA_HOME is ignored", "data", "/home/ana", "/home/ana/.local/share/vilarejo/progress.sqlite"},
        {"no HOME: the password database's home", std::nullopt, std::nullopt, passwordHome() + "/.local/share/vilarejo/progress.sqlite"},
        {"a relative HOME is not trusted", std::nullopt, "ana", passwordHome() + "/.local/share/vilarejo/progress.sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // Both variables are restored at the end of each round, so no case sees the values of the
        // one before.
        const ScopedVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(defaultSavePath(), std::filesystem::path(c.expected));
    }
}

TEST(SavePathProblem, OnlyARegularFileOrAMissingPathIsASaveAndNeverALog) {
    const TempFolder folder;
    writeBytes(folder / "progress.sqlite", "");
    std::filesystem::create_directories(folder / "folder");
    // A directory where the log of a save named "odd" would go. The save itself is missing and
    // would be accepted, so only its log can be the problem.
    std::filesystem::create_directories(folder / "odd.log");
    // Opening a FIFO for reading normally blocks until a writer appears, so a check that simply
    // opened the path could hang here.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path save;
        const char* problem;  // nullptr: accepted
    };
    // A save in a folder that doesn't exist yet is accepted. For "PROGRESS.sqlite.log" the last
    // extension decides.
    const Case cases[] = {
        {folder / "progress.sqlite", nullptr},
        {folder / "new" / "progress.sqlite", nullptr},
        {folder / "progress.log", "a .log file is a log, not a save"},
        {folder / "PROGRESS.sqlite.log", "a .log file is a log, not a save"},
        {"/dev/null", "/dev/null is not a regular file"},
        {folder / "fifo", "fifo is not a regular file"},
        {folder / "folder", "folder is not a regular file"},
        {folder / "odd", "odd.log, its log, is not a regular file"},
        {"", "no path is given"},
    };
    for (const Case& c : cases) {
        const auto problem = savePathProblem(c.save);
        if (!c.problem) {
            // gtest evaluates the streamed parts only when the expectation fails, so *problem is
            // not read from an empty optional.
            EXPECT_FALSE(problem) << c.save << ": " << *problem;
        } else {
            ASSERT_TRUE(problem) << c.save;
            // A substring search, because the message may start with the temporary folder's path,
            // which changes between runs.
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
}

}  // namespace
