#pragma once

#include "platform/Engine.h"

union SDL_Event;

namespace platform::sdl {

// The application's life cycle as SDL reports it, on a desktop (window focus, minimising) and
// on Android (the activity paused and resumed, its window's focus, the process ending), turned
// into the engine's focus and pause steps.
//
// SDL reports one change several ways (Android's pause arrives as focus lost, the window hidden
// and minimised, "will" and "did enter the background"), and in an order that depends on threads
// (the focus may come back before the foreground does). The engine hears each change once, in
// one order: leaving, focus is lost and then the application pauses; coming back, it resumes and
// then regains the focus, once its window has it.
class SdlLifeCycle {
public:
    explicit SdlLifeCycle(Engine& engine) : _engine(engine) {}

    // Takes one event; false when it is none of the life cycle's.
    bool Handle(const SDL_Event& event);

    bool Paused() const { return _paused; }
    // Whether the application came back from a pause since the last call; the time it spent
    // away is no time of the game's.
    bool TakeReturn();

private:
    // Tells the engine what changed, in the order above.
    void Update();

    Engine& _engine;
    bool _windowFocused = true;
    bool _windowMinimised = false;
    bool _leaving = false;        // about to go to the background
    bool _inBackground = false;
    bool _paused = false;         // as the engine was last told
    bool _focused = true;
    bool _returned = false;
};

} // namespace platform::sdl
