#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// The application log. It is the one process-wide facility of the platform: every piece of the
// game writes to it, and the host decides where lines go (stderr on a desktop, the system log
// on a phone). Lines must never carry a token or an Authorization value.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // What happened that a maintainer reading a log wants to know, not a fault.
    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Warning(std::string_view message);

    // Replaces the sink and returns the previous one. Main thread only.
    static Sink SetSink(Sink sink);
};

// Text from outside (a server's answer) made safe for one log line: line breaks, escapes and the
// other control characters are written as \n, \r, \t or \xNN, so that it can neither forge a
// line of its own nor drive a terminal. Everything else stays as it is.
std::string EscapeForLog(std::string_view outsideText);

} // namespace platform
