#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Keeps frames to a rate by sleeping until each frame's deadline. Deadlines follow one another a
// frame's share of a second apart, whenever the sleeps actually end, so a sleep that overshoots
// does not slow the rate down: the next frame waits that much less. A frame late by less than a
// frame keeps to the schedule (the next one catches up); one late by a whole frame or more, a
// stall, starts the schedule again from now instead of running the missed frames back to back.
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
    // when the frame is already late) and returns the seconds since the previous frame.
    double WaitForNextFrame(int framesPerSecond);

private:
    // The deadline the next frame at this rate counts from.
    Clock::time_point NextDeadline(int framesPerSecond, Clock::time_point now) const;

    TimeSource _time;
    Clock::time_point _lastFrame;
    // Where the previous frame was due; the moment it returned when it had no rate.
    Clock::time_point _deadline;
};

} // namespace platform
