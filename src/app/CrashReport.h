// Crash reports: on SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT or an uncaught exception the game
// writes `crashes/DATE-TIME/` beside the save (backtrace, log tail, save, settings, version and
// the play so far as a replay script), from a handler that does only async-signal-safe work.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Text the crash handler may read at any moment: every change makes a whole new buffer and
// publishes it before the old one goes, so the handler never sees a half-made one.
class CrashText {
public:
    CrashText() = default;
    ~CrashText();
    CrashText(const CrashText&) = delete;
    CrashText& operator=(const CrashText&) = delete;
    void set(std::string_view text);
    void append(std::string_view text);
    // The published text (for the handler and for tests).
    std::string_view view() const;

private:
    struct Buffer {
        char* data;
        size_t size;
        size_t capacity;
    };
    void publish(Buffer* next);
    std::atomic<Buffer*> current_{nullptr};
};

// What the play recorder keeps up to date for the handler: the script so far (whole lines) and
// the run of frames under way (`hold KEYS`, without its count, and the frames it has run).
struct CrashReplay {
    CrashText script;
    CrashText runKeys;
    std::atomic<uint64_t> runFrames{0};
    // The session's frame being run now (started, not yet finished), and whether one is.
    std::atomic<uint64_t> frame{0};
    std::atomic<bool> inFrame{false};
};
CrashReplay& crashReplay();

// Starts writing reports for a game on this save: makes ready what the handler needs (paths,
// the version, the backtrace's library) and installs the handlers. Reports already there are
// pruned to the newest MaxKept - 1, so that a new one makes at most MaxKept.
void armCrashReports(const std::filesystem::path& save, const std::filesystem::path& settings, const std::filesystem::path& log);
// Puts back the handlers that were there before.
void disarmCrashReports();
constexpr size_t MaxKeptCrashReports = 10;

// The reports written since the last start (each once: they are marked as told).
std::vector<std::filesystem::path> takeNewCrashReports(const std::filesystem::path& save);
// Where the reports for this save go.
std::filesystem::path crashFolderOf(const std::filesystem::path& save);

// Test builds and tests only: VILAREJO_TEST_CRASH_AT_FRAME=N[:segv|abort|throw] makes the game
// fault when frame N (counted from 1 in the session) starts. Unset, nothing happens.
void crashTestFaultIfAsked(uint64_t frame);
