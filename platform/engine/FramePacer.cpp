/*
 * Paces frames against a running deadline rather than the last wake-up, while the returned time is
 * measured between actual returns.
 */
#include "platform/engine/FramePacer.h"

#include <thread>
#include <utility>

namespace platform {

FramePacer::FramePacer()
    : FramePacer(TimeSource{[] { return Clock::now(); }, [](Clock::time_point due) { std::this_thread::sleep_until(due); }})
{
}

FramePacer::FramePacer(TimeSource time) : _time(std::move(time)), _lastFrame(_time.now()), _deadline(_lastFrame) {}

FramePacer::Clock::time_point FramePacer::NextDeadline(int framesPerSecond, Clock::time_point now) const
{
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    const Clock::time_point due = _deadline + period;
    // At 50 frames per second and a previous deadline of 100 ms, due is 120: now 130 keeps 120,
    // now 140 restarts at 140.
    return now - due >= period ? now : due;
}

double FramePacer::WaitForNextFrame(int framesPerSecond)
{
    if (framesPerSecond > 0) {
        const Clock::time_point woke = _time.now();
        _deadline = NextDeadline(framesPerSecond, woke);
        if (woke < _deadline)
            _time.sleepUntil(_deadline);
    }
    const Clock::time_point now = _time.now();
    // Unpaced frames drag the deadline along, so a rate set later counts from the last return.
    if (framesPerSecond <= 0)
        _deadline = now;
    const double elapsed = std::chrono::duration<double>(now - _lastFrame).count();
    _lastFrame = now;
    return elapsed;
}

} // namespace platform
