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

} // namespace platform
