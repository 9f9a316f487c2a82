#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Keeps frames to a rate by sleeping out what is left of each frame's share of a second.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // How the pacer reads the time and waits: the steady clock and a real sleep, unless a test
    // gives its own.
    struct TimeSource {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };

    FramePacer();
    explicit FramePacer(TimeSource time);

    // Waits until a frame at framesPerSecond is due (at once when the rate is not positive, or
    // when the frame already took longer) and returns the seconds since the previous frame.
    double WaitForNextFrame(int framesPerSecond);

private:
    TimeSource _time;
    Clock::time_point _lastFrame;
};

} // namespace platform
