#include "platform/Log.h"

#include <iostream>

namespace platform {
namespace {

void WriteToStderr(LogLevel level, std::string_view message)
{
    std::cerr << (level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "[info] ") << message << '\n';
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
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (c == '\t')
            escaped += "\\t";
        else if (byte < 0x20 || byte == 0x7F) {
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
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
    return previous;
}

} // namespace platform
