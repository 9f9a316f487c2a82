#include "platform/sdl/SdlLifeCycle.h"

#include <SDL.h>

namespace platform::sdl {

bool SdlLifeCycle::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _windowFocused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _windowFocused = true;
            break;
        // Hidden and shown are left out: SDL hides and shows a window while it sets it up, and
        // Android's pause minimises the window as well.
        case SDL_WINDOWEVENT_MINIMIZED:
            _windowMinimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            _windowMinimised = false;
            break;
        default:
            return false;
        }
        break;
    // The player is leaving: the focus goes at once, so that the game can react (open its
    // pause panel) while it still runs; the pause follows once the application is away.
    case SDL_APP_WILLENTERBACKGROUND:
        _leaving = true;
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        _leaving = false;
        _inBackground = true;
        break;
    // Still away until it is back.
    case SDL_APP_WILLENTERFOREGROUND:
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        _leaving = false;
        _inBackground = false;
        break;
    // The system ends the application (Android's onDestroy): the game pauses, as it does on
    // leaving, and the frame loop ends.
    case SDL_APP_TERMINATING:
        _inBackground = true;
        _engine.RequestQuit();
        break;
    default:
        return false;
    }
    Update();
    return true;
}

bool SdlLifeCycle::TakeReturn()
{
    const bool returned = _returned;
    _returned = false;
    return returned;
}

void SdlLifeCycle::Update()
{
    const bool paused = _inBackground || _windowMinimised;
    const bool focused = _windowFocused && !paused && !_leaving;
    if (_focused && !focused) {
        _focused = false;
        _engine.SetApplicationFocused(false);
    }
    if (paused != _paused) {
        _paused = paused;
        _returned = _returned || !paused;
        _engine.SetApplicationPaused(paused);
    }
    if (!_focused && focused) {
        _focused = true;
        _engine.SetApplicationFocused(true);
    }
}

} // namespace platform::sdl
