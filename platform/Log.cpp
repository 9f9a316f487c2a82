/*
 * Hands each line with its level to one process-wide sink, which writes to stderr until SetSink
 * replaces it; escaping outside text is left to the caller. The sink and the start time sit in
 * function-local statics, so code that logs before this file's globals are set up still finds them
 * ready.
 */
#include "platform/Log.h"

#include <chrono>
#include <iostream>

namespace platform {
namespace {

std::chrono::steady_clock::time_point ProcessStart()
{
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Taken as the program loads, so that the first line logged counts from the start too.
[[maybe_unused]] const std::chrono::steady_clock::time_point startedAtLoad = ProcessStart();

// A desktop's lines: milliseconds since the start, to line the log up with what was seen, and
// the level.
void WriteToStderr(LogLevel level, std::string_view message)
{
    const auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ProcessStart());
    const char* tag = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "[info] ";
    std::cerr << '[' << sinceStart.count() << " ms] " << tag << message << '\n';
}

Log::Sink& CurrentSink()
{
    static Log::Sink sink = WriteToStderr;
    return sink;
}

} // namespace

void Log::Info(std::string_view message) { CurrentSink()(LogLevel::Info, message); }

void Log::Error(std::string_view message) { CurrentSink()(LogLevel::Error, message); }

void Log::Warning(std::string_view message) { CurrentSink()(LogLevel::Warning, message); }

std::string EscapeForLog(std::string_view outsideText)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(outsideText.size());
    for (const char c : outsideText) {
        // Unsigned, because where char is signed a UTF-8 byte such as 0xC3 would be negative, pass
        // for a control character and index Hex out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
            // Two hex digits, high half first: byte 0x1B becomes \x1b.
            escaped += "\\x";
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0x0F];
        } else
            escaped += c;
    }
    return escaped;
}

Log::Sink Log::SetSink(Sink sink)
{
    Sink previous = std::move(CurrentSink());
    // An empty sink brings stderr back, since calling an empty std::function would throw.
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
    return previous;
}

} // namespace platform
