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

#include <chrono>
#include <algorithm>
#include <random>

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 100;
constexpr int kKeysPerFrame = 4;

// What the child reports after each written frame.
struct Report {
    int frame = 0;
    int logRestarts = 0;  // shows that kills also land around checkpoints
};

// Runs in the child until it is killed: each frame sets every key to the frame number and
// commits, then reports the frame once it is written.
[[noreturn]] void commitFramesForever(const fs::path& file, int reportFd) {
    alarm(10);  // never outlive a parent that died
    std::vector<std::string> messages;
    const auto store = ProgressStore::open(file, messages);
    if (!store || !messages.empty()) _exit(3);
    for (int frame = store->getInt("frame") + 1;; ++frame) {
        store->setInt("frame", frame);
        store->setFloat("Dinheiro", static_cast<float>(frame));
        for (int k = 2; k < kKeysPerFrame; ++k) store->setInt("key" + std::to_string(k), frame);
        if (!store->commit()) _exit(4);
        if (store->hasUnsavedChanges()) continue;  // postponed to the next frame: not written yet
        const Report report{frame, static_cast<int>(store->logRestartCount())};
        if (write(reportFd, &report, sizeof report) != sizeof report) _exit(5);
    }
}

// Reads the child's reports until `until`, then kills it and reads what is left in the pipe.
Report lastReported(pid_t child, int readFd, std::chrono::steady_clock::time_point until) {
    Report last;
    const auto drain = [&](int timeoutMs) {
        pollfd pending{readFd, POLLIN, 0};
        if (poll(&pending, 1, timeoutMs) <= 0) return false;
        // Reports are smaller than PIPE_BUF, so each arrives whole.
        Report reports[256];
        const ssize_t got = read(readFd, reports, sizeof reports);
        if (got <= 0) return false;
        last = reports[got / static_cast<ssize_t>(sizeof(Report)) - 1];
        return true;
    };
    while (std::chrono::steady_clock::now() < until) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        drain(static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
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
    // Mostly long enough for several checkpoints (one per thousand frames or so), and one
    // child in five killed within its first milliseconds, while it opens or creates the file.
    std::uniform_int_distribution<int> lifeMicroseconds(0, 120000);
    std::uniform_int_distribution<int> shortLifeMicroseconds(0, 3000);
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
        const int life = kill % 5 == 0 ? shortLifeMicroseconds(random) : lifeMicroseconds(random);
        const Report reported = lastReported(child, pipeFds[0], std::chrono::steady_clock::now() + std::chrono::microseconds(life));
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
        // One transaction per frame: every key of it or none.
        EXPECT_EQ(store->getFloat("Dinheiro"), static_cast<float>(frame));
        for (int k = 2; k < kKeysPerFrame; ++k) EXPECT_EQ(store->getInt("key" + std::to_string(k)), frame);
        expected = frame;
    }
    EXPECT_GT(restartsSeen, 0) << "no child lived through a checkpoint";
}

}  // namespace
