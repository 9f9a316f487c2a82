#pragma once

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

// The main thread's queue of work: task continuations, delays, and results that other threads
// hand back (network transfers). The engine drains it once per frame, in the task step of the
// frame order. One dispatcher is the current one for its thread while it lives, the way a
// thread has one synchronisation context; tasks find it through Current(). Dispatchers nest:
// the newest living one is current, whatever order they go in. Create and destroy a dispatcher
// on the thread it serves.
class MainThreadDispatcher {
    struct Anchor;

public:
    class Link;
    class ShutdownHook;

    // How many times one drain takes what was queued while it ran (each await of a chain
    // queues its continuation anew); work that keeps queueing itself waits for the next drain.
    static constexpr int MaxDrainRounds = 32;
    // How many items queued during a drain it runs at most; the rest waits for the next drain.
    static constexpr std::size_t MaxRequeuedPerDrain = 4096;

    MainThreadDispatcher();
    // Runs the shutdown hooks, then frees what is still queued without running it; it stays the
    // current dispatcher meanwhile, so what those frees queue is freed too.
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // The dispatcher of the calling thread. Calling it on a thread without one is a programming
    // error: tasks only run where an engine (or a test's dispatcher) exists.
    static MainThreadDispatcher& Current();
    static bool HasCurrent();

    // A reference that finds out when this dispatcher is gone, for whatever may outlive it.
    Link GetLink() const;
    // Calls stop while the dispatcher is being destroyed, before its queue is freed: whatever
    // posts from another thread (an HTTP client's worker) ends there. Nothing is called once the
    // returned hook is gone. Main thread.
    [[nodiscard]] ShutdownHook OnShutdown(std::function<void()> stop);

    // Queues work for the current or next drain. Safe to call from any thread.
    void Post(std::function<void()> work);
    // Queues a suspended coroutine to be resumed by the current or next drain. A coroutine still
    // queued when the dispatcher goes away is destroyed, not leaked. Safe to call from any thread.
    void PostResume(std::coroutine_handle<> coroutine);
    // Runs work at the first drain that starts once the dispatcher's clock has reached
    // now + seconds. Main thread only.
    void PostAfter(double seconds, std::function<void()> work);

    // The clock that PostAfter counts on: unscaled seconds, advanced by the engine each frame.
    void SetNow(double seconds) { _now = seconds; }
    double Now() const { return _now; }

    // Runs the timers that are due, then everything queued, including what that queues in turn
    // (a chain of awaits finishes in one frame), up to MaxDrainRounds rounds. Timers set while
    // draining wait for the next drain.
    void Drain();
    bool HasPendingWork() const;
    // Waits until work is queued (timers aside) or the time comes; true when work is queued.
    // Main thread, between frames.
    bool WaitForWork(std::chrono::steady_clock::time_point until);

private:
    struct Item {
        std::function<void()> work;
        std::coroutine_handle<> coroutine;
    };
    struct Timer {
        double due;
        std::function<void()> work;
    };
    struct Stop {
        std::uint64_t id;
        std::function<void()> stop;
    };

    static void Run(Item& item);
    static void Free(std::vector<Item>& items);
    std::function<void()> RemoveShutdownHook(std::uint64_t id);
    void Unlink();

    mutable std::mutex _mutex;
    std::condition_variable _posted; // work was queued
    std::vector<Item> _queue;
    std::vector<Stop> _stops;
    std::uint64_t _nextStopId = 1;
    std::vector<Timer> _timers;
    double _now = 0;
    std::shared_ptr<Anchor> _anchor;
    // The thread's dispatchers in the order they were made; the newest is current.
    MainThreadDispatcher* _older = nullptr;
    MainThreadDispatcher* _newer = nullptr;
};

// What outlives a dispatcher holds one of these instead of the dispatcher: a task finished
// after its engine is gone is dropped, not written into freed memory. Copyable; any thread.
class MainThreadDispatcher::Link {
public:
    Link() = default;

    // Queues the coroutine on the dispatcher; false, leaving it to the caller, once it is gone.
    bool TryPostResume(std::coroutine_handle<> coroutine) const;
    // Refers to a dispatcher at all (which may be gone since).
    bool IsSet() const { return _anchor != nullptr; }
    // Whether the calling thread is the one the dispatcher was made on (its main thread).
    bool IsOnItsThread() const;

private:
    friend class MainThreadDispatcher;
    explicit Link(std::shared_ptr<Anchor> anchor) : _anchor(std::move(anchor)) {}

    std::shared_ptr<Anchor> _anchor;
};

// Keeps a shutdown stop registered; destroying it unregisters the stop.
class MainThreadDispatcher::ShutdownHook {
public:
    ShutdownHook() = default;
    ~ShutdownHook() { Reset(); }
    ShutdownHook(ShutdownHook&& other) noexcept;
    ShutdownHook& operator=(ShutdownHook&& other) noexcept;
    ShutdownHook(const ShutdownHook&) = delete;
    ShutdownHook& operator=(const ShutdownHook&) = delete;

    void Reset() noexcept;

private:
    friend class MainThreadDispatcher;
    ShutdownHook(std::shared_ptr<Anchor> anchor, std::uint64_t id) : _anchor(std::move(anchor)), _id(id) {}

    std::shared_ptr<Anchor> _anchor;
    std::uint64_t _id = 0;
};

} // namespace platform
