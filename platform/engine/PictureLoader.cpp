/*
 * Hands work from posting threads to one worker through a queue guarded by the mutex.
 */
#include "platform/engine/PictureLoader.h"

#include <utility>

namespace platform {

PictureLoader::PictureLoader() : _worker([this](const std::stop_token& stop) { Run(stop); }) {}

PictureLoader::~PictureLoader()
{
    _worker.request_stop();
    _worker.join();
    // What is still queued is freed here, on the thread that owns the loader.
    _queue.clear();
}

void PictureLoader::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(work));
    }
    _wake.notify_one();
}

void PictureLoader::Run(const std::stop_token& stop)
{
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(_mutex);
            // With work queued the wait returns true even after a stop request; the second test
            // keeps that work from starting.
            if (!_wake.wait(lock, stop, [this] { return !_queue.empty(); }) || stop.stop_requested())
                return;
            work = std::move(_queue.front());
            _queue.pop_front();
        }
        // Runs unlocked, so Post need not wait for a decode.
        work();
    }
}

} // namespace platform
