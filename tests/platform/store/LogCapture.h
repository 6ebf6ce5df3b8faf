// Collects the debug log's lines while it lives, so that a test can check what was reported.
#pragma once
#include "platform/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

// Registers itself as the log's observer for its lifetime and keeps each observed line with its
// level, in arrival order. The log is handed a raw this pointer, so the object must stay at one
// address; hence no copies. The destructor passes null and puts no earlier observer back.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() { setLogObserver(&LogCapture::observe, this); }
    ~LogCapture() { setLogObserver(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> at(LogLevel level) const {
        std::vector<std::string> texts;
        for (const Line& line : lines_) {
            if (line.level == level) texts.push_back(line.text);
        }
        return texts;
    }

private:
    static void observe(LogLevel level, std::string_view text, void* self) {
        static_cast<LogCapture*>(self)->lines_.push_back({level, std::string(text)});
    }

    std::vector<Line> lines_;
};
