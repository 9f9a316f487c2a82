#include "platform/sdl/SdlLogSink.h"

#include <SDL.h>
#include <string>

namespace platform::sdl {

Log::Sink SdlLogSink()
{
    return [](LogLevel level, std::string_view line) {
        // A line is text, never a format: "%s" keeps a '%' in it from being read as one.
        const std::string text(line);
        const SDL_LogPriority priority = level == LogLevel::Error ? SDL_LOG_PRIORITY_ERROR
            : level == LogLevel::Warning                          ? SDL_LOG_PRIORITY_WARN
                                                                  : SDL_LOG_PRIORITY_INFO;
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%s", text.c_str());
    };
}

} // namespace platform::sdl
