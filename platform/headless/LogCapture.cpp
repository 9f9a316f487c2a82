/*
 * Collects log lines through a sink that stands in for the current one until destruction. Nested
 * captures must end in reverse order, or an ended one's sink is put back.
 */
#include "platform/headless/LogCapture.h"

namespace platform {

LogCapture::LogCapture()
    : _previous(Log::SetSink([this](LogLevel level, std::string_view text) {
          // The text is copied because a view does not own its characters.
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
