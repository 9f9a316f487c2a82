#include "platform/engine/FramePacer.h"

#include <thread>

namespace platform {

double FramePacer::WaitForNextFrame(int framesPerSecond)
{
    if (framesPerSecond > 0) {
        const auto due = _lastFrame + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
        std::this_thread::sleep_until(due);
    }
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - _lastFrame).count();
    _lastFrame = now;
    return elapsed;
}

} // namespace platform
