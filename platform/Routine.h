#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// What a frame routine waits for. The engine resumes it in the routine step of the frame in
// which the wait is over, never in the frame in which the wait began (end of frame excepted).
// Each has a constructor, not only fields: GCC 12 frees a braced aggregate written inside
// co_await twice, which a condition holding its captures on the heap does not survive.
struct WaitForSeconds {
    explicit WaitForSeconds(double gameSeconds) : seconds(gameSeconds) {}
    double seconds; // of scaled game time
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double realSeconds) : seconds(realSeconds) {}
    double seconds; // unscaled, so it runs on while the game is paused
};
struct NextFrame {
    NextFrame() = default;
};
struct EndOfFrame {
    EndOfFrame() = default;
};
// The condition is asked in each routine step from the frame after the wait began; an error
// escaping it ends the routine, like an error escaping the routine itself.
struct WaitUntil {
    template <class Condition>
        requires std::is_invocable_r_v<bool, Condition&>
    explicit WaitUntil(Condition&& holds) : condition(std::forward<Condition>(holds))
    {
        // GCC 12 also destroys a temporary written inside co_await twice, which no constructor
        // here can cure: a condition that owns a value with a destructor (a lambda copying a
        // string, a std::function, whatever it wraps) must be named first.
        using Given = std::remove_cvref_t<Condition>;
        static_assert(std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<Given>,
            "Name a condition that owns values before co_await WaitUntil(condition), or capture by reference");
    }
    std::function<bool()> condition;
};

using RoutineWait = std::variant<NextFrame, WaitForSeconds, WaitForSecondsRealtime, EndOfFrame, WaitUntil>;

// A frame routine: a coroutine started on a scene object that waits on the frame loop with
// co_await WaitForSeconds{…}, NextFrame{}, EndOfFrame{} or WaitUntil{…}. It does nothing until
// started (StartRoutine runs it at once up to its first wait) and ends with its object.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait pendingWait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class Wait>
        auto await_transform(Wait request)
        {
            struct Awaiter {
                Awaiter(promise_type& waiting, RoutineWait wait) : promise(waiting), request(std::move(wait)) {}
                promise_type& promise;
                RoutineWait request;
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<>) { promise.pendingWait = std::move(request); }
                void await_resume() const noexcept {}
            };
            return Awaiter(*this, RoutineWait(std::move(request)));
        }
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})), _started(std::exchange(other._started, false)) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(other._handle, {});
            _started = std::exchange(other._started, false);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (_handle)
            _handle.destroy();
    }

    bool IsDone() const { return !_handle || _handle.done(); }
    // Holds a coroutine that has not begun: not moved from, not run yet.
    bool IsStartable() const { return _handle && !_handle.done() && !_started; }
    // Runs the routine up to its next wait; returns the error that escaped it, if any.
    std::exception_ptr Resume()
    {
        _started = true;
        _handle.resume();
        return std::exchange(_handle.promise().error, {});
    }
    const RoutineWait& CurrentWait() const { return _handle.promise().pendingWait; }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    std::coroutine_handle<promise_type> _handle;
    bool _started = false;
};

// Names one started routine; a handle of a routine that has ended stops nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace platform
