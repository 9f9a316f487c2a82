#include "platform/engine/MainThreadDispatcher.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/engine/UnhandledError.h"

namespace platform {
namespace {
thread_local MainThreadDispatcher* current = nullptr;
}

// Outlives the dispatcher for its links: the pointer is cleared, under the lock, when the
// dispatcher goes. Lock order: the anchor's lock before the dispatcher's.
struct MainThreadDispatcher::Anchor {
    explicit Anchor(MainThreadDispatcher* owner) : dispatcher(owner) {}
    std::mutex mutex;
    MainThreadDispatcher* dispatcher;
    const std::thread::id thread = std::this_thread::get_id();
};

MainThreadDispatcher::MainThreadDispatcher() : _anchor(std::make_shared<Anchor>(this)), _older(current)
{
    if (_older)
        _older->_newer = this;
    current = this;
}

MainThreadDispatcher::~MainThreadDispatcher()
{
    // This stays the current dispatcher until the end: the frames freed here may still queue
    // work (which is freed in turn) or ask for their dispatcher.
    for (;;) {
        // Producers on other threads first, one at a time: a stop may free a frame that owns
        // another producer, which then unregisters its own stop.
        for (;;) {
            std::function<void()> stop;
            {
                std::lock_guard lock(_mutex);
                if (_stops.empty())
                    break;
                stop = std::move(_stops.front().stop);
                _stops.erase(_stops.begin());
            }
            CatchUnhandled(stop);
        }
        std::vector<Item> queue;
        std::vector<Timer> timers;
        {
            std::lock_guard lock(_mutex);
            queue.swap(_queue);
            timers.swap(_timers);
        }
        Free(queue);
        timers.clear();

        std::scoped_lock lock(_anchor->mutex, _mutex);
        if (_queue.empty() && _timers.empty() && _stops.empty()) {
            _anchor->dispatcher = nullptr;
            break;
        }
    }
    Unlink();
}

void MainThreadDispatcher::Unlink()
{
    if (_newer)
        _newer->_older = _older;
    else if (current == this)
        current = _older;
    if (_older)
        _older->_newer = _newer;
}

MainThreadDispatcher& MainThreadDispatcher::Current()
{
    if (!current)
        throw std::logic_error("No main-thread dispatcher on this thread: create the Engine before starting tasks");
    return *current;
}

bool MainThreadDispatcher::HasCurrent() { return current != nullptr; }

MainThreadDispatcher::Link MainThreadDispatcher::GetLink() const { return Link(_anchor); }

MainThreadDispatcher::ShutdownHook MainThreadDispatcher::OnShutdown(std::function<void()> stop)
{
    std::lock_guard lock(_mutex);
    const std::uint64_t id = _nextStopId++;
    _stops.push_back({id, std::move(stop)});
    return ShutdownHook(_anchor, id);
}

std::function<void()> MainThreadDispatcher::RemoveShutdownHook(std::uint64_t id)
{
    std::lock_guard lock(_mutex);
    const auto found = std::find_if(_stops.begin(), _stops.end(), [id](const Stop& entry) { return entry.id == id; });
    if (found == _stops.end())
        return {};
    std::function<void()> stop = std::move(found->stop);
    _stops.erase(found);
    return stop;
}

void MainThreadDispatcher::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(_mutex);
        _queue.push_back({std::move(work), {}});
    }
    _posted.notify_one();
}

void MainThreadDispatcher::PostResume(std::coroutine_handle<> coroutine)
{
    {
        std::lock_guard lock(_mutex);
        _queue.push_back({{}, coroutine});
    }
    _posted.notify_one();
}

bool MainThreadDispatcher::WaitForWork(std::chrono::steady_clock::time_point until)
{
    std::unique_lock lock(_mutex);
    return _posted.wait_until(lock, until, [this] { return !_queue.empty(); });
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

void MainThreadDispatcher::Free(std::vector<Item>& items)
{
    for (auto& item : items)
        if (item.coroutine)
            std::exchange(item.coroutine, {}).destroy();
    items.clear();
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

    // What was queued before the drain runs whole; what it queues in turn runs in the same
    // drain up to a budget, so that work queueing itself ever again cannot hold the frame.
    std::size_t requeuedBudget = MaxRequeuedPerDrain;
    for (int round = 0; round < MaxDrainRounds; ++round) {
        std::vector<Item> batch;
        {
            std::lock_guard lock(_mutex);
            if (round > 0 && _queue.size() > requeuedBudget) {
                const auto cut = _queue.begin() + static_cast<std::ptrdiff_t>(requeuedBudget);
                batch.assign(std::make_move_iterator(_queue.begin()), std::make_move_iterator(cut));
                _queue.erase(_queue.begin(), cut);
            } else {
                batch.swap(_queue);
            }
        }
        if (batch.empty())
            break;
        if (round > 0)
            requeuedBudget -= batch.size();
        for (auto& item : batch)
            Run(item);
        if (round > 0 && requeuedBudget == 0)
            break;
    }
}

bool MainThreadDispatcher::Link::IsOnItsThread() const { return _anchor && _anchor->thread == std::this_thread::get_id(); }

bool MainThreadDispatcher::Link::TryPostResume(std::coroutine_handle<> coroutine) const
{
    if (!_anchor)
        return false;
    std::lock_guard lock(_anchor->mutex);
    if (!_anchor->dispatcher)
        return false;
    _anchor->dispatcher->PostResume(coroutine);
    return true;
}

MainThreadDispatcher::ShutdownHook::ShutdownHook(ShutdownHook&& other) noexcept
    : _anchor(std::move(other._anchor)), _id(std::exchange(other._id, 0))
{
}

MainThreadDispatcher::ShutdownHook& MainThreadDispatcher::ShutdownHook::operator=(ShutdownHook&& other) noexcept
{
    if (this != &other) {
        Reset();
        _anchor = std::move(other._anchor);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void MainThreadDispatcher::ShutdownHook::Reset() noexcept
{
    if (!_anchor)
        return;
    // Freed outside the locks: what the stop holds may run code of its own when it goes.
    std::function<void()> removed;
    {
        std::lock_guard lock(_anchor->mutex);
        if (_anchor->dispatcher)
            removed = _anchor->dispatcher->RemoveShutdownHook(_id);
    }
    _anchor.reset();
    _id = 0;
}

} // namespace platform
