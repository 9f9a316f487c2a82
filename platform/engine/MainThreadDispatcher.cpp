#include "platform/engine/MainThreadDispatcher.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/UnhandledError.h"

namespace platform {
namespace {
thread_local MainThreadDispatcher* current = nullptr;
}

MainThreadDispatcher::MainThreadDispatcher() : _previous(current) { current = this; }

MainThreadDispatcher::~MainThreadDispatcher()
{
    current = _previous;
    for (auto& item : _queue)
        if (item.coroutine)
            item.coroutine.destroy();
}

MainThreadDispatcher& MainThreadDispatcher::Current()
{
    if (!current)
        throw std::logic_error("No main-thread dispatcher on this thread: create the Engine before starting tasks");
    return *current;
}

bool MainThreadDispatcher::HasCurrent() { return current != nullptr; }

void MainThreadDispatcher::Post(std::function<void()> work)
{
    std::lock_guard lock(_mutex);
    _queue.push_back({std::move(work), {}});
}

void MainThreadDispatcher::PostResume(std::coroutine_handle<> coroutine)
{
    std::lock_guard lock(_mutex);
    _queue.push_back({{}, coroutine});
}

void MainThreadDispatcher::PostAfter(double seconds, std::function<void()> work)
{
    _timers.push_back({_now + seconds, std::move(work)});
}

bool MainThreadDispatcher::HasPendingWork() const
{
    std::lock_guard lock(_mutex);
    return !_queue.empty() || !_timers.empty();
}

void MainThreadDispatcher::Run(Item& item)
{
    CatchUnhandled([&] {
        if (item.coroutine)
            std::exchange(item.coroutine, {}).resume();
        else
            item.work();
    });
}

void MainThreadDispatcher::Drain()
{
    std::vector<Timer> due;
    for (auto it = _timers.begin(); it != _timers.end();) {
        if (it->due <= _now) {
            due.push_back(std::move(*it));
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& timer : due)
        CatchUnhandled(timer.work);

    std::vector<Item> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_queue);
    }
    for (std::size_t i = 0; i < batch.size(); ++i)
        Run(batch[i]);
}

} // namespace platform
