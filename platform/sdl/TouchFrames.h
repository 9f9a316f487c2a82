#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/Input.h"

namespace platform::sdl {

// Turns the pointer events of the system, however many arrive between two frames, into the
// touches of each frame so that no press is lost: a finger that goes down and up within one
// frame (a touchpad's tap-to-click, a short tap, a tap during a long frame) is seen pressed
// in one frame and lifted in the next, and the events after it wait their turn in order.
class TouchFrames {
public:
    // More events than any hand makes between two frames; the rest are dropped.
    static constexpr std::size_t MaxPending = 512;

    void Push(int fingerId, TouchPhase phase, Vector2 position);
    // The touches of the next frame: those still down from the last one, changed by the events
    // that fit into this frame.
    std::vector<Touch> NextFrame();

private:
    std::vector<Touch> _touches;
    std::deque<Touch> _pending;
};

} // namespace platform::sdl
