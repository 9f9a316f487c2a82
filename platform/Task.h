#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/UnhandledError.h"

namespace platform {

template <class T>
class Task;

namespace detail {

template <class T>
using StoredValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// What a task and its awaiters share. It outlives the coroutine frame, so a task that nobody
// holds any more still finishes and reports an error nobody looked at. It may be completed from
// any thread: its awaiters resume on the dispatcher that was current where it was made (or, made
// where there was none, where it was first awaited), and are freed if that dispatcher is gone.
template <class T>
class TaskState {
public:
    TaskState()
    {
        if (MainThreadDispatcher::HasCurrent())
            _dispatcher = MainThreadDispatcher::Current().GetLink();
    }
    TaskState(const TaskState&) = delete;
    TaskState& operator=(const TaskState&) = delete;

    ~TaskState()
    {
        if (_error && !_observed)
            LogUnhandled(_error);
        Abandon();
    }

    // The producer went away without finishing: its awaiters would wait forever, so their
    // frames are freed (which runs their destructors) instead of leaking.
    void Abandon()
    {
        std::vector<std::coroutine_handle<>> awaiters;
        {
            std::lock_guard lock(_mutex);
            awaiters = std::exchange(_awaiters, {});
        }
        for (auto awaiter : awaiters)
            awaiter.destroy();
    }

    bool IsDone() const
    {
        std::lock_guard lock(_mutex);
        return _done;
    }
    bool IsFaulted() const
    {
        std::lock_guard lock(_mutex);
        return _done && _error != nullptr;
    }

    bool TrySetValue(StoredValue<T> value)
    {
        std::unique_lock lock(_mutex);
        if (_done)
            return false;
        _value.emplace(std::move(value));
        Finish(lock);
        return true;
    }

    bool TrySetError(std::exception_ptr error)
    {
        std::unique_lock lock(_mutex);
        if (_done)
            return false;
        _error = std::move(error);
        Finish(lock);
        return true;
    }

    // Main thread, from a coroutine that suspends on this task.
    void AddAwaiter(std::coroutine_handle<> awaiter)
    {
        std::unique_lock lock(_mutex);
        if (!_dispatcher.IsSet())
            _dispatcher = MainThreadDispatcher::Current().GetLink();
        if (!_done) {
            _awaiters.push_back(awaiter);
            return;
        }
        // Completed on another thread since the awaiter looked.
        const MainThreadDispatcher::Link dispatcher = _dispatcher;
        lock.unlock();
        if (!dispatcher.TryPostResume(awaiter))
            MainThreadDispatcher::Current().PostResume(awaiter);
    }

    std::exception_ptr Error()
    {
        std::lock_guard lock(_mutex);
        _observed = true;
        return _error;
    }

    StoredValue<T> TakeValue()
    {
        std::lock_guard lock(_mutex);
        _observed = true;
        if (!_done)
            throw std::logic_error("Task result read before the task completed");
        if (_error)
            std::rethrow_exception(_error);
        if constexpr (std::is_void_v<T>)
            return {};
        else
            return *_value;
    }

private:
    void Finish(std::unique_lock<std::mutex>& lock)
    {
        _done = true;
        std::vector<std::coroutine_handle<>> awaiters = std::exchange(_awaiters, {});
        const MainThreadDispatcher::Link dispatcher = _dispatcher;
        lock.unlock();
        // Continuations never run inside the code that completed the task: they resume on a
        // drain of the main-thread queue. With the dispatcher gone they can never run: on the
        // main thread their frames are freed; on another thread they are left (freeing them
        // there would run the frames' destructors beside the main thread).
        for (std::size_t i = 0; i < awaiters.size(); ++i)
            if (!dispatcher.TryPostResume(awaiters[i]) && (!dispatcher.IsSet() || dispatcher.IsOnItsThread()))
                awaiters[i].destroy();
    }

    mutable std::mutex _mutex;
    MainThreadDispatcher::Link _dispatcher;
    std::optional<StoredValue<T>> _value;
    std::exception_ptr _error;
    bool _done = false;
    bool _observed = false;
    std::vector<std::coroutine_handle<>> _awaiters;
};

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // A frame destroyed while suspended can never finish its task.
    ~TaskPromiseBase()
    {
        if (!state->IsDone())
            state->Abandon();
    }

    Task<T> get_return_object() { return Task<T>(state); }
    // A task runs synchronously up to its first wait.
    std::suspend_never initial_suspend() noexcept { return {}; }
    // The frame frees itself; the shared state carries the outcome.
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->TrySetError(std::current_exception()); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    template <class U>
    void return_value(U&& value)
    {
        this->state->TrySetValue(T(std::forward<U>(value)));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    void return_void() { this->state->TrySetValue({}); }
};

} // namespace detail

// An asynchronous operation of the game. It starts at once and runs synchronously up to its
// first wait; every continuation resumes on the main thread; an error inside it passes to
// whoever awaits it, and an error nobody awaits or reads is logged as unhandled.
template <class T = void>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;

    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    static Task FromResult(detail::StoredValue<T> value = {})
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetValue(std::move(value));
        return Task(std::move(state));
    }

    bool IsCompleted() const { return _state->IsDone(); }
    bool IsFaulted() const { return _state->IsFaulted(); }
    // The error the task ended with, or null. Reading it counts as observing it.
    std::exception_ptr Error() const { return _state->Error(); }
    // The value of a completed task; rethrows its error.
    T Result() const
    {
        if constexpr (std::is_void_v<T>)
            _state->TakeValue();
        else
            return _state->TakeValue();
    }

    auto operator co_await() const noexcept
    {
        // A constructor, not only a field: GCC 12 frees an aggregate temporary inside co_await twice.
        struct Awaiter {
            explicit Awaiter(std::shared_ptr<detail::TaskState<T>> awaited) : state(std::move(awaited)) {}
            std::shared_ptr<detail::TaskState<T>> state;
            bool await_ready() const noexcept { return state->IsDone(); }
            void await_suspend(std::coroutine_handle<> awaiter) { state->AddAwaiter(awaiter); }
            T await_resume()
            {
                if constexpr (std::is_void_v<T>)
                    state->TakeValue();
                else
                    return state->TakeValue();
            }
        };
        return Awaiter(_state);
    }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

// Completes its task once, from outside a coroutine and from any thread (a loader's or the
// network's): the awaiters resume on the main thread whose dispatcher was current when the
// source was made. Copies share one task; when the last copy goes away unfinished, the task's awaiters are freed.
template <class T = void>
class TaskCompletionSource {
public:
    Task<T> GetTask() const { return Task<T>(_producer->state); }

    bool TrySetResult(detail::StoredValue<T> value = {}) const { return _producer->state->TrySetValue(std::move(value)); }
    bool TrySetException(std::exception_ptr error) const { return _producer->state->TrySetError(std::move(error)); }
    void SetResult(detail::StoredValue<T> value = {}) const
    {
        if (!TrySetResult(std::move(value)))
            throw std::logic_error("The task was already completed");
    }
    bool IsCompleted() const { return _producer->state->IsDone(); }

private:
    struct Producer {
        std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
        Producer() = default;
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer()
        {
            if (!state->IsDone())
                state->Abandon();
        }
    };
    std::shared_ptr<Producer> _producer = std::make_shared<Producer>();
};

// Completes after the given seconds of unscaled time, counted by the main-thread dispatcher.
inline Task<> Delay(double seconds)
{
    TaskCompletionSource<> source;
    MainThreadDispatcher::Current().PostAfter(seconds, [source] { source.TrySetResult(); });
    return source.GetTask();
}

} // namespace platform
