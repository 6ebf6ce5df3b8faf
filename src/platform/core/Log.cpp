// The debug log on spdlog.
#include "platform/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace {

// Sends each line through one shared logger to the console and, once attached, a rotating file,
// then to a single optional observer. The logger itself passes every level and the console sink
// does its own filtering, so setConsoleLogLevel quiets the console without thinning the file. The
// state is built on first use, so no setup call has to come first.
struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> file;
    LogObserver observer = nullptr;
    void* observerContext = nullptr;

    LogState() {
        console->set_pattern("[%l] %v");
        console->set_level(spdlog::level::info);
        logger = std::make_shared<spdlog::logger>("vilarejo", console);
        logger->set_level(spdlog::level::trace);
        // Every line reaches the file at once, so a crash report's log tail ends at the crash.
        logger->flush_on(spdlog::level::trace);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void logLine(LogLevel level, std::string_view text) {
    LogState& s = state();
    // The text goes in as an argument, not as the format, so braces in it print as they are.
    s.logger->log(toSpd(level), "{}", text);
    // Told of every line, including those below the console's level.
    if (s.observer) s.observer(level, text, s.observerContext);
}

void logInfo(std::string_view text) { logLine(LogLevel::Info, text); }
void logWarning(std::string_view text) { logLine(LogLevel::Warning, text); }
void logError(std::string_view text) { logLine(LogLevel::Error, text); }

void setConsoleLogLevel(LogLevel level) { state().console->set_level(toSpd(level)); }

namespace {
// The log file never grows past this; the older lines move to one ".1" file beside it.
constexpr size_t MaxLogFileBytes = 4 * 1024 * 1024;
// With one older file kept beside the current one, the log takes up to about 8 MiB on disk.
constexpr size_t KeptLogFiles = 1;
}  // namespace

bool attachLogFile(std::string_view path) {
    try {
        // Opened before the old file is detached: a path that cannot be opened throws here, and
        // logging to the current file goes on.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(std::string(path), MaxLogFileBytes, KeptLogFiles);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        detachLogFile();
        state().file = sink;
        state().logger->sinks().push_back(sink);
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void detachLogFile() {
    LogState& s = state();
    if (!s.file) return;
    s.logger->flush();
    auto& sinks = s.logger->sinks();
    std::erase(sinks, s.file);
    s.file.reset();
}

void setLogObserver(LogObserver observer, void* context) {
    state().observer = observer;
    state().observerContext = context;
}
