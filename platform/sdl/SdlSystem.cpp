/*
 * Opening a link, copying text and quitting each come down to one SDL call whose failure is logged
 * and not reported to the caller.
 */
#include "platform/sdl/SdlSystem.h"

#include <SDL.h>

#include "platform/Log.h"

namespace platform::sdl {

void SdlSystem::OpenUrl(const std::string& url)
{
    // SDL hands the address to the desktop's opener; no shell ever sees it.
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Error(std::string("The address cannot be opened: ") + SDL_GetError());
}

void SdlSystem::SetClipboardText(const std::string& text)
{
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::Error(std::string("The clipboard cannot be written: ") + SDL_GetError());
}

std::string SdlSystem::ClipboardText() const
{
    // SDL allocates this text, so it is copied before SDL_free; null becomes an empty string.
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void SdlSystem::Quit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Zero means an event filter dropped the event, so just a negative result is an error.
    if (SDL_PushEvent(&quit) < 0)
        Log::Error(std::string("The quit request cannot be queued: ") + SDL_GetError());
}

} // namespace platform::sdl
