#pragma once

#include <chrono>

namespace platform {

// Keeps frames to a rate by sleeping out what is left of each frame's share of a second.
class FramePacer {
public:
    FramePacer() : _lastFrame(Clock::now()) {}

    // Waits until a frame at framesPerSecond is due (at once when the rate is not positive) and
    // returns the seconds since the previous frame.
    double WaitForNextFrame(int framesPerSecond);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _lastFrame;
};

} // namespace platform
