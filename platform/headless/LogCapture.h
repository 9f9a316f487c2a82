#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace platform {

// Captures every log line while it lives, then puts the previous sink back. For tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    std::vector<std::string> Errors() const { return LinesOf(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return LinesOf(LogLevel::Warning); }
    std::vector<std::string> LinesOf(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    Log::Sink _previous;
};

} // namespace platform
