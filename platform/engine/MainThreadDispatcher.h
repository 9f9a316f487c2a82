#pragma once

#include <coroutine>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// The main thread's queue of work: task continuations, delays, and results that other threads
// hand back (network transfers). The engine drains it once per frame, in the task step of the
// frame order. One dispatcher is the current one for its thread while it lives, the way a
// thread has one synchronisation context; tasks find it through Current().
class MainThreadDispatcher {
public:
    MainThreadDispatcher();
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // The dispatcher of the calling thread. Calling it on a thread without one is a programming
    // error: tasks only run where an engine (or a test's dispatcher) exists.
    static MainThreadDispatcher& Current();
    static bool HasCurrent();

    // Queues work for the next drain. Safe to call from any thread.
    void Post(std::function<void()> work);
    // Queues a suspended coroutine to be resumed at the next drain. A coroutine still queued when
    // the dispatcher goes away is destroyed, not leaked.
    void PostResume(std::coroutine_handle<> coroutine);
    // Runs work once the dispatcher's clock has reached now + seconds. Main thread only.
    void PostAfter(double seconds, std::function<void()> work);

    // The clock that PostAfter counts on: unscaled seconds, advanced by the engine each frame.
    void SetNow(double seconds) { _now = seconds; }
    double Now() const { return _now; }

    // Runs the timers that are due, then everything queued before this call. Work queued while
    // draining waits for the next drain, so a continuation never runs twice in one step.
    void Drain();
    bool HasPendingWork() const;

private:
    struct Item {
        std::function<void()> work;
        std::coroutine_handle<> coroutine;
    };
    struct Timer {
        double due;
        std::function<void()> work;
    };

    static void Run(Item& item);

    mutable std::mutex _mutex;
    std::vector<Item> _queue;
    std::vector<Timer> _timers;
    double _now = 0;
    MainThreadDispatcher* _previous = nullptr;
};

} // namespace platform
