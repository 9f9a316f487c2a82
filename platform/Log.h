#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Warning, Error };

// The application log. It is the one process-wide facility of the platform: every piece of the
// game writes to it, and the host decides where lines go (stderr on a desktop, the system log
// on a phone). Lines must never carry a token or an Authorization value.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Error(std::string_view message);
    static void Warning(std::string_view message);

    // Replaces the sink and returns the previous one. Main thread only.
    static Sink SetSink(Sink sink);
};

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
