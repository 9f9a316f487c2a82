#include "platform/Log.h"

#include <iostream>

namespace platform {
namespace {

void WriteToStderr(LogLevel level, std::string_view message)
{
    std::cerr << (level == LogLevel::Error ? "[error] " : "[warning] ") << message << '\n';
}

Log::Sink& CurrentSink()
{
    static Log::Sink sink = WriteToStderr;
    return sink;
}

} // namespace

void Log::Error(std::string_view message) { CurrentSink()(LogLevel::Error, message); }

void Log::Warning(std::string_view message) { CurrentSink()(LogLevel::Warning, message); }

Log::Sink Log::SetSink(Sink sink)
{
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
    return previous;
}

LogCapture::LogCapture()
    : _previous(Log::SetSink([this](LogLevel level, std::string_view text) {
          _lines.push_back({level, std::string(text)});
      }))
{
}

LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

std::vector<std::string> LogCapture::LinesOf(LogLevel level) const
{
    std::vector<std::string> result;
    for (const auto& line : _lines)
        if (line.level == level)
            result.push_back(line.text);
    return result;
}

bool LogCapture::Contains(std::string_view fragment) const
{
    for (const auto& line : _lines)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

} // namespace platform
