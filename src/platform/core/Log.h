// The debug log: information, warning and error lines to standard error (and, once a
// file is attached, to a log file). Callers pass plain text; nothing here formats secrets.
#pragma once
#include <string_view>

enum class LogLevel { Info, Warning, Error };

void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);
void logLine(LogLevel level, std::string_view text);

// Lines at or above this level reach standard error; tests and the headless runner
// lower the noise with it. Every line still reaches the attached file and observers.
void setConsoleLogLevel(LogLevel level);

// Sends every further line also to this file (appended, kept to a few megabytes), in place of
// any file attached before. Returns false when it cannot be opened.
bool attachLogFile(std::string_view path);
void detachLogFile();

// Tests observe the log through this: every line is also handed to the observer.
using LogObserver = void (*)(LogLevel level, std::string_view text, void* context);
void setLogObserver(LogObserver observer, void* context);
