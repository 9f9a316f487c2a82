#include "platform/sdl/SdlLogSink.h"

#include <SDL.h>
#include <string>

namespace platform::sdl {

Log::Sink SdlLogSink()
{
    return [](LogLevel level, std::string_view line) {
        // A line is text, never a format: "%s" keeps a '%' in it from being read as one.
        const std::string text(line);
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, level == LogLevel::Error ? SDL_LOG_PRIORITY_ERROR : SDL_LOG_PRIORITY_WARN, "%s",
            text.c_str());
    };
}

} // namespace platform::sdl
