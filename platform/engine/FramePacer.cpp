#include "platform/engine/FramePacer.h"

#include <thread>
#include <utility>

namespace platform {

FramePacer::FramePacer()
    : FramePacer(TimeSource{[] { return Clock::now(); }, [](Clock::time_point due) { std::this_thread::sleep_until(due); }})
{
}

FramePacer::FramePacer(TimeSource time) : _time(std::move(time)), _lastFrame(_time.now()) {}

double FramePacer::WaitForNextFrame(int framesPerSecond)
{
    if (framesPerSecond > 0) {
        const auto due = _lastFrame + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
        if (_time.now() < due)
            _time.sleepUntil(due);
    }
    const Clock::time_point now = _time.now();
    const double elapsed = std::chrono::duration<double>(now - _lastFrame).count();
    _lastFrame = now;
    return elapsed;
}

} // namespace platform
