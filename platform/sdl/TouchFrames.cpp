#include "platform/sdl/TouchFrames.h"

#include <algorithm>

namespace platform::sdl {
namespace {
bool IsLift(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
} // namespace

void TouchFrames::Push(int fingerId, TouchPhase phase, Vector2 position)
{
    // A finger that keeps moving only matters where it got to.
    if (phase == TouchPhase::Moved && !_pending.empty() && _pending.back().fingerId == fingerId
        && _pending.back().phase == TouchPhase::Moved) {
        _pending.back().position = position;
        return;
    }
    if (_pending.size() < MaxPending)
        _pending.push_back({fingerId, phase, position});
}

std::vector<Touch> TouchFrames::NextFrame()
{
    // Fingers that lifted last frame are gone; those still down hold still unless they move.
    std::vector<Touch> touches;
    for (const Touch& touch : _touches)
        if (!IsLift(touch.phase))
            touches.push_back({touch.fingerId, TouchPhase::Stationary, touch.position});

    while (!_pending.empty()) {
        const Touch& event = _pending.front();
        auto touch = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == event.fingerId; });
        if (touch == touches.end()) {
            touches.push_back(event);
        } else if (touch->phase == TouchPhase::Began && event.phase == TouchPhase::Moved) {
            touch->position = event.position; // still "began" for the game to see it
        } else if ((touch->phase == TouchPhase::Began && IsLift(event.phase)) || IsLift(touch->phase)) {
            // The game has to see this press (or this lift) before the finger changes again:
            // the rest waits for the next frame.
            break;
        } else {
            touch->phase = event.phase;
            touch->position = event.position;
        }
        _pending.pop_front();
    }
    _touches = touches;
    return touches;
}

} // namespace platform::sdl
