#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/Task.h"

namespace platform {

// Work that would hold up a frame (a file flushed to the disk) run on a thread of its own, one
// job after another in the order they were queued. Each job's task completes on the main thread
// that queued it; a job's error passes to whoever awaits the task. Destroying the queue, or the
// main thread's dispatcher going away, runs the jobs still queued to their end first: a save on
// its way is never cut off half-written, whoever goes first.
class WorkQueue {
public:
    WorkQueue() = default;
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // Main thread. The job must not touch anything the main thread changes meanwhile: give it
    // its own copies.
    template <class Job>
    auto Run(Job job) -> Task<std::invoke_result_t<Job&>>
    {
        using Result = std::invoke_result_t<Job&>;
        TaskCompletionSource<Result> source;
        // The work, then apart what completes its task: the queue counts the work as done
        // before anyone awaiting the task can look.
        Enqueue([source, job = std::move(job)]() mutable -> Completion {
            try {
                if constexpr (std::is_void_v<Result>) {
                    job();
                    return [source] { source.TrySetResult(); };
                } else {
                    auto result = std::make_shared<Result>(job());
                    return [source, result] { source.TrySetResult(std::move(*result)); };
                }
            } catch (...) {
                return [source, error = std::current_exception()] { source.TrySetException(error); };
            }
        });
        return source.GetTask();
    }

    // Jobs queued or running (a job whose work is done no longer counts).
    std::size_t Pending() const;
    // Blocks until every job queued so far has run and completed its task.
    void WaitUntilIdle();

private:
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;

    void Enqueue(Job job);
    void Work();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    std::size_t _running = 0;
    std::size_t _completing = 0;
    bool _stopping = false;
    // Started with the first job: most queues of a run never get one.
    std::thread _thread;
    // The dispatcher's end waits for the jobs, whose awaiters are then freed on the main thread
    // with the dispatcher's queue.
    MainThreadDispatcher::ShutdownHook _shutdownHook;
};

} // namespace platform
