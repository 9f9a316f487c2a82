/*
 * Runs queued jobs one at a time on a thread started by the first, each in two phases: the work,
 * then the completion that finishes its task. One mutex guards the deque, counters and stop flag;
 * jobs and completions run outside it.
 */
#include "platform/WorkQueue.h"

namespace platform {

WorkQueue::~WorkQueue()
{
    _shutdownHook.Reset();
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

std::size_t WorkQueue::Pending() const
{
    std::lock_guard lock(_mutex);
    return _jobs.size() + _running;
}

void WorkQueue::WaitUntilIdle()
{
    std::unique_lock lock(_mutex);
    // Completions count too: Pending() can already be 0 while a task is still unfinished.
    _idle.wait(lock, [this] { return _jobs.empty() && _running == 0 && _completing == 0; });
}

void WorkQueue::Enqueue(Job job)
{
    // Reached before the first job only: the thread started below stays joinable until the
    // destructor.
    if (!_thread.joinable() && MainThreadDispatcher::HasCurrent())
        _shutdownHook = MainThreadDispatcher::Current().OnShutdown([this] { WaitUntilIdle(); });
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        if (!_thread.joinable())
            _thread = std::thread([this] { Work(); });
    }
    _wake.notify_one();
}

void WorkQueue::Work()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        // Stopping still runs what was queued: the queue ends when its work has.
        if (_jobs.empty())
            return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        ++_running;
        lock.unlock();
        Completion complete = job();
        // The job's captures go here, off the lock.
        job = nullptr;
        lock.lock();
        // Both counters change under one lock, so WaitUntilIdle cannot miss a job between its
        // phases.
        --_running;
        ++_completing;
        lock.unlock();
        complete();
        complete = nullptr;
        lock.lock();
        --_completing;
        if (_jobs.empty() && _running == 0 && _completing == 0)
            _idle.notify_all();
    }
}

} // namespace platform
