// The crash handler and the reports it leaves. Everything the handler needs is made ready when
// the reports are armed; the handler itself only calls async-signal-safe functions (time,
// mkdir, open, read, write, lseek, close, sigaction, raise) and glibc's backtrace, loaded early.
#include "app/CrashReport.h"

#include "app/Version.h"
#include "platform/core/Log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define VILAREJO_HAS_BACKTRACE 1
#endif
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <regex>

namespace fs = std::filesystem;

CrashText::~CrashText() {
    Buffer* b = current_.exchange(nullptr);
    if (b) {
        delete[] b->data;
        delete b;
    }
}

void CrashText::publish(Buffer* next) {
    Buffer* old = current_.exchange(next);
    if (old) {
        delete[] old->data;
        delete old;
    }
}

void CrashText::set(std::string_view text) {
    auto* b = new Buffer{new char[text.size() + 1], text.size(), text.size() + 1};
    // An empty view may hold no pointer at all, which memcpy must never be given.
    if (!text.empty()) std::memcpy(b->data, text.data(), text.size());
    publish(b);
}

void CrashText::append(std::string_view text) {
    Buffer* b = current_.load();
    if (b && b->size + text.size() <= b->capacity) {
        // Written past the published size first, then the size moved on: the handler reads
        // either the old text or the new, whole.
        if (!text.empty()) std::memcpy(b->data + b->size, text.data(), text.size());
        std::atomic_signal_fence(std::memory_order_seq_cst);
        b->size += text.size();
        return;
    }
    const size_t size = b ? b->size : 0;
    const size_t capacity = std::max<size_t>(4096, 2 * (size + text.size()));
    auto* next = new Buffer{new char[capacity], size + text.size(), capacity};
    if (b && size) std::memcpy(next->data, b->data, size);
    if (!text.empty()) std::memcpy(next->data + size, text.data(), text.size());
    publish(next);
}

std::string_view CrashText::view() const {
    const Buffer* b = current_.load();
    return b ? std::string_view(b->data, b->size) : std::string_view();
}

CrashReplay& crashReplay() {
    static CrashReplay r;
    return r;
}

namespace {

constexpr const char* TellFile = "not-yet-told";
constexpr off_t LogTailBytes = 64 * 1024;
const int Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the handler needs, made before any crash.
struct Prepared {
    std::string folder;  // crashes/ beside the save
    std::string save, settings, log, version;
    bool armed = false;
    struct sigaction before[sizeof Signals / sizeof Signals[0]]{};
    std::terminate_handler terminateBefore = nullptr;
};
Prepared prepared;
volatile sig_atomic_t writing = 0;
char exceptionText[512];
char copyBuffer[64 * 1024];
char pathBuffer[4096];
#ifndef __EMSCRIPTEN__
alignas(16) char altStack[64 * 1024];
#endif

uint64_t faultFrame = 0;
std::string faultKind;

void put(int fd, const char* s, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        s += w;
        n -= size_t(w);
    }
}
void put(int fd, const char* s) { put(fd, s, std::strlen(s)); }
void put(int fd, std::string_view s) { put(fd, s.data(), s.size()); }
void putNumber(int fd, uint64_t v) {
    char b[24];
    int i = sizeof b;
    do b[--i] = char('0' + v % 10), v /= 10;
    while (v);
    put(fd, b + i, sizeof b - size_t(i));
}

// YYYYMMDD-HHMMSS in UTC, from the days since 1970 (no locale, no time zone file, no lock).
void formatStamp(time_t t, char out[16]) {
    int64_t days = t / 86400, secs = t % 86400;
    if (secs < 0) secs += 86400, --days;
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2);
    const int64_t parts[] = {y, m, d, secs / 3600, secs / 60 % 60, secs % 60};
    const int widths[] = {4, 2, 2, 2, 2, 2};
    int at = 0;
    for (int p = 0; p < 6; ++p) {
        if (p == 3) out[at++] = '-';
        int64_t v = parts[p];
        for (int k = widths[p] - 1; k >= 0; --k) out[at + k] = char('0' + v % 10), v /= 10;
        at += widths[p];
    }
    out[at] = 0;
}

// pathBuffer = folder "/" stamp [-k]
bool makeReportFolder() {
    ::mkdir(prepared.folder.c_str(), 0700);
    char stamp[16];
    formatStamp(::time(nullptr), stamp);
    for (int k = 1; k < 100; ++k) {
        size_t at = 0;
        const auto add = [&](const char* s) {
            for (; *s && at + 1 < sizeof pathBuffer; ++s) pathBuffer[at++] = *s;
        };
        add(prepared.folder.c_str());
        add("/");
        add(stamp);
        if (k > 1) {
            char n[4] = {'-', 0, 0, 0};
            int i = 1;
            if (k >= 10) n[i++] = char('0' + k / 10);
            n[i] = char('0' + k % 10);
            add(n);
        }
        pathBuffer[at] = 0;
        if (::mkdir(pathBuffer, 0700) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

int create(int dir, const char* name) { return ::openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); }

// A copy of `from` (its last `tail` bytes when given); false when it is not there.
bool copyInto(int dir, const std::string& from, const char* name, off_t tail = 0) {
    if (from.empty()) return false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    if (tail && st.st_size > tail) ::lseek(in, -tail, SEEK_END);
    const int out = create(dir, name);
    if (out >= 0) {
        for (;;) {
            const ssize_t n = ::read(in, copyBuffer, sizeof copyBuffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            put(out, copyBuffer, size_t(n));
        }
        ::close(out);
    }
    ::close(in);
    return true;
}

void writeReplay(int dir, const char* cause) {
    const int fd = create(dir, "replay.vsc");
    if (fd < 0) return;
    CrashReplay& r = crashReplay();
    const uint64_t frame = r.frame.load();
    const bool inFrame = r.inFrame.load();
    put(fd, "# The play up to the crash: ");
    put(fd, cause);
    put(fd, ".\n");
    put(fd, r.script.view());
    uint64_t run = r.runFrames.load();
    // The frame that crashed is not run: the replay stops where it started.
    if (inFrame && run > 0) --run;
    if (run > 0) {
        put(fd, r.runKeys.view());
        put(fd, " ");
        putNumber(fd, run);
        put(fd, "\n");
    }
    if (inFrame) {
        put(fd, "# The game crashed in frame ");
        putNumber(fd, frame);
        put(fd, "; the replay ends as that frame began, after frame ");
        putNumber(fd, frame - 1);
        put(fd, ". To run into the crash:\n# ");
        put(fd, r.runKeys.view());
        put(fd, " 1\n");
    } else {
        put(fd, "# The game crashed between frames, after frame ");
        putNumber(fd, frame);
        put(fd, ".\n");
    }
    ::close(fd);
}

void writeReport(const char* cause) {
    if (!prepared.armed || !makeReportFolder()) return;
    const int dir = ::open(pathBuffer, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    if (const int fd = create(dir, "backtrace.txt"); fd >= 0) {
        put(fd, prepared.version);
        put(fd, "\n");
        put(fd, cause);
        put(fd, "\n");
#ifdef VILAREJO_HAS_BACKTRACE
        void* frames[64];
        const int n = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, n, fd);
#endif
        ::close(fd);
    }
    if (const int fd = create(dir, "version.txt"); fd >= 0) {
        put(fd, prepared.version);
        put(fd, "\n");
        ::close(fd);
    }
    copyInto(dir, prepared.log, "log-tail.txt", LogTailBytes);
    // The save with its write-ahead log (or hot journal): opened, the copy holds what was
    // committed last; a transaction under way is left out as the store itself would.
    if (copyInto(dir, prepared.save, "save.sqlite")) {
        copyInto(dir, prepared.save + "-wal", "save.sqlite-wal");
        copyInto(dir, prepared.save + "-journal", "save.sqlite-journal");
    }
    copyInto(dir, prepared.settings, "settings.json");
    writeReplay(dir, cause);
    // Last: the next start tells the player about a report once it is whole.
    if (const int fd = create(dir, TellFile); fd >= 0) ::close(fd);
    ::close(dir);
    put(2, "vilarejo: the game crashed; a crash report was written in ");
    put(2, pathBuffer);
    put(2, "\n");
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "signal SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "signal SIGBUS (bus error)";
        case SIGFPE:
            return "signal SIGFPE (arithmetic fault)";
        case SIGILL:
            return "signal SIGILL (illegal instruction)";
        case SIGABRT:
            return "signal SIGABRT (aborted)";
    }
    return "a fatal signal";
}

void onSignal(int sig, siginfo_t*, void*) {
    if (!writing) {
        writing = 1;
        writeReport(signalName(sig));
    }
    // The process ends by the signal, as it would have without the handler.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

void onTerminate() {
    std::string what = "an uncaught exception";
    if (const std::exception_ptr e = std::current_exception()) try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            what += std::string(": ") + x.what();
        } catch (...) {
        }
    std::strncpy(exceptionText, what.c_str(), sizeof exceptionText - 1);
    if (!writing) {
        writing = 1;
        writeReport(exceptionText);
    }
    std::abort();
}

bool reportName(const std::string& name) {
    static const std::regex pattern(R"(\d{8}-\d{6}(-\d{1,2})?)");
    return std::regex_match(name, pattern);
}

// The report folders, oldest first (their names sort by time).
std::vector<fs::path> reports(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return out;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (reportName(e.path().filename().string()) && fs::is_directory(fs::symlink_status(e.path(), ec))) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

fs::path crashFolderOf(const fs::path& save) { return save.parent_path() / "crashes"; }

void armCrashReports(const fs::path& save, const fs::path& settings, const fs::path& log) {
    if (prepared.armed) disarmCrashReports();
    prepared.folder = crashFolderOf(save).string();
    if (prepared.folder.size() > sizeof pathBuffer - 32) {
        logWarning("The crash reports' folder " + prepared.folder + " is too long a path; no report will be written");
        return;
    }
    prepared.save = save.string();
    prepared.settings = settings.string();
    prepared.log = log.string();
    prepared.version = versionLine();
    std::vector<fs::path> kept = reports(prepared.folder);
    std::error_code ec;
    while (kept.size() >= MaxKeptCrashReports) {
        fs::remove_all(kept.front(), ec);
        kept.erase(kept.begin());
    }
    // The first backtrace loads the unwinder, which may allocate: done now, not in the handler.
#ifdef VILAREJO_HAS_BACKTRACE
    void* frames[4];
    ::backtrace(frames, 4);
#endif
#ifndef __EMSCRIPTEN__
    // A stack of its own, so a stack overflow still gets its report (the browser has no signals).
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
#endif
    for (size_t i = 0; i < std::size(Signals); ++i) {
        struct sigaction sa {};
        sa.sa_sigaction = &onSignal;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        ::sigaction(Signals[i], &sa, &prepared.before[i]);
    }
    prepared.terminateBefore = std::set_terminate(&onTerminate);
    writing = 0;
    prepared.armed = true;

    faultFrame = 0;
    if (const char* v = std::getenv("VILAREJO_TEST_CRASH_AT_FRAME"); v && *v) {
        const std::string text(v);
        const size_t colon = text.find(':');
        faultFrame = std::strtoull(text.substr(0, colon).c_str(), nullptr, 10);
        faultKind = colon == std::string::npos ? "segv" : text.substr(colon + 1);
        logWarning("VILAREJO_TEST_CRASH_AT_FRAME is set: this run faults (" + faultKind + ") at frame " + std::to_string(faultFrame));
    }
}

void disarmCrashReports() {
    if (!prepared.armed) return;
    prepared.armed = false;
    for (size_t i = 0; i < std::size(Signals); ++i) ::sigaction(Signals[i], &prepared.before[i], nullptr);
    std::set_terminate(prepared.terminateBefore);
    faultFrame = 0;
}

std::vector<fs::path> takeNewCrashReports(const fs::path& save) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const fs::path& r : reports(crashFolderOf(save)))
        if (fs::is_regular_file(fs::symlink_status(r / TellFile, ec)) && fs::remove(r / TellFile, ec)) out.push_back(r);
    return out;
}

void crashTestFaultIfAsked(uint64_t frame) {
    if (!faultFrame || frame != faultFrame) return;
    if (faultKind == "abort") std::abort();
    if (faultKind == "throw") throw std::runtime_error("test fault at frame " + std::to_string(frame));
    // A real invalid access, which the compiler cannot see is one. The address is in the
    // unmapped first page but not null, so the undefined-behaviour sanitizer's null check lets
    // the store go through to the signal, as an unsanitised build does.
    static volatile uintptr_t nowhere = 16;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
}
