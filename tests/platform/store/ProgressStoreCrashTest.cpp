// The progress store under SIGKILL: a child commits frames in a loop and is killed at random
// moments; each time the file must open cleanly and hold at least the last frame it reported.
#include "platform/store/ProgressStore.h"

#include "platform/store/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 60;
// However slow the machine, a child that must live through a log restart is given this long,
// and no child lives longer than kChildLifeSeconds.
constexpr int kRestartWaitSeconds = 90;
constexpr int kChildLifeSeconds = 120;

// Enough keys to spread the table over a few dozen pages; each frame changes four of them
// on different pages, so a frame's transaction spans several pages and the log reaches a
// checkpoint within a few hundred frames.
constexpr int kFillerKeys = 2000;
constexpr int kFrameKeys[] = {0, 500, 1000, 1999};

std::string fillerKey(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "filler%04d", index);
    return name;
}

// What the child reports after each written frame.
struct Report {
    int frame = 0;
    int logRestarts = 0;  // shows that kills also land around checkpoints
};

// Runs in the child until it is killed. The first frame of a new file also writes every
// filler key; each frame sets its keys to the frame number, commits, and reports the frame
// once it is written. Only a store that cannot be opened ends it early.
[[noreturn]] void commitFramesForever(const fs::path& file, int reportFd) {
    alarm(kChildLifeSeconds);  // never outlive a parent that died
    // On a loaded machine the file may still be busy for a moment (the parent's last look at
    // it flushing its log): the child tries again rather than stopping by itself.
    std::unique_ptr<ProgressStore> store;
    for (int attempt = 0; attempt < 50 && !store; ++attempt) {
        std::vector<std::string> messages;
        store = ProgressStore::open(file, messages);
        if (store && !messages.empty()) _exit(3);
        if (!store) usleep(200000);
    }
    if (!store) _exit(4);
    if (!store->hasKey(fillerKey(kFillerKeys - 1))) {
        for (int i = 0; i < kFillerKeys; ++i) store->setInt(fillerKey(i), 0);
    }
    for (int frame = store->getInt("frame") + 1;; ++frame) {
        store->setInt("frame", frame);
        store->setFloat("Dinheiro", static_cast<float>(frame));
        for (const int key : kFrameKeys) store->setInt(fillerKey(key), frame);
        // A commit that finds the file busy (its own checkpoint thread at work on a loaded
        // machine) keeps the frame for the next one, as in the game: not written yet.
        store->commit();
        if (store->hasUnsavedChanges()) continue;
        const Report report{frame, static_cast<int>(store->logRestartCount())};
        if (write(reportFd, &report, sizeof report) != sizeof report) _exit(5);
    }
}

// Reads the child's reports until it has reported `frames` frames (or, with untilRestart, a
// frame written after a log restart) or `until` has come, then kills it and reads what is
// left in the pipe.
Report killAfter(pid_t child, int readFd, int frames, Clock::time_point until, bool untilRestart = false) {
    Report last;
    int seen = 0;
    const auto drain = [&](int timeoutMs) {
        pollfd pending{readFd, POLLIN, 0};
        if (poll(&pending, 1, timeoutMs) <= 0) return false;
        // Reports are smaller than PIPE_BUF, so each arrives whole.
        Report reports[256];
        const ssize_t got = read(readFd, reports, sizeof reports);
        if (got <= 0) return false;
        const auto count = static_cast<int>(got / static_cast<ssize_t>(sizeof(Report)));
        last = reports[count - 1];
        seen += count;
        return true;
    };
    const auto done = [&] { return untilRestart ? last.logRestarts > 0 : seen >= frames; };
    while (!done() && Clock::now() < until) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        drain(static_cast<int>(std::max<decltype(left)>(left, 0)));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself, status " << status;
    while (drain(0)) {
    }
    return last;
}

TEST(ProgressStoreCrash, AKilledProcessNeverLosesACommittedFrameOrBreaksTheFile) {
    const TempFolder folder;
    std::mt19937 random(20240611);
    // One child in five is killed within its first milliseconds, while it creates or opens the
    // file or writes its first big frame; one in twenty right after a log restart; the others
    // after a random number of frames.
    std::uniform_int_distribution<int> shortLifeMicroseconds(0, 3000);
    std::uniform_int_distribution<int> framesToLive(1, 1200);
    fs::path file;
    int expected = 0;
    int restartsSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        if (kill % 20 == 0) {
            file = folder / ("progress-" + std::to_string(kill) + ".sqlite");
            expected = 0;
        }
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            commitFramesForever(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        // Some children always live through a log restart, however slow the machine is.
        const bool early = kill % 5 == 0;
        const bool throughRestart = kill % 20 == 9;
        const Report reported =
            early ? killAfter(child, pipeFds[0], INT32_MAX, Clock::now() + std::chrono::microseconds(shortLifeMicroseconds(random)))
            : throughRestart ? killAfter(child, pipeFds[0], INT32_MAX, Clock::now() + std::chrono::seconds(kRestartWaitSeconds), true)
                             : killAfter(child, pipeFds[0], framesToLive(random), Clock::now() + std::chrono::seconds(5));
        close(pipeFds[0]);
        expected = std::max(expected, reported.frame);
        restartsSeen += reported.logRestarts;

        SCOPED_TRACE("kill " + std::to_string(kill) + " after frame " + std::to_string(reported.frame));
        std::vector<std::string> messages;
        const auto store = ProgressStore::open(file, messages);
        ASSERT_NE(store, nullptr);
        ASSERT_THAT(messages, ::testing::IsEmpty());
        const int frame = store->getInt("frame");
        ASSERT_GE(frame, expected);
        // One transaction per frame: every key of it or none, the fillers included.
        EXPECT_EQ(store->getFloat("Dinheiro"), static_cast<float>(frame));
        for (const int key : kFrameKeys) EXPECT_EQ(store->getInt(fillerKey(key)), frame);
        const std::size_t keys = store->entries().size();
        EXPECT_TRUE(keys == 0 || keys == kFillerKeys + 2) << keys << " keys";
        expected = frame;
    }
    EXPECT_GT(restartsSeen, 0) << "no child lived through a checkpoint";
}

}  // namespace
