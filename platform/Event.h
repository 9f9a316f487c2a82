#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/UnhandledError.h"

namespace platform {

// Keeps one handler subscribed while it lives; destroying or resetting it unsubscribes, so a
// subscriber that dies can never be called. Movable, not copyable.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, {})) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (auto unsubscribe = std::exchange(_unsubscribe, {}))
            unsubscribe();
    }

private:
    std::function<void()> _unsubscribe;
};

// A multicast event. Handlers run in subscription order. A raise calls the handlers that were
// subscribed when it began: one subscribed from inside a handler waits for the next raise, and
// one unsubscribed from inside a handler is not called any more, even in this raise (its
// subscriber may be gone). An error thrown by a handler is logged as unhandled and the raise
// goes on with the next handler: a failing subscriber never stops the others.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler)
    {
        const std::uint64_t id = _state->nextId++;
        auto updated = std::make_shared<HandlerList>(*_state->handlers);
        updated->push_back(std::make_shared<Entry>(id, std::move(handler)));
        _state->handlers = std::move(updated);
        return Subscription([weak = std::weak_ptr<State>(_state), id] {
            if (auto state = weak.lock())
                state->Remove(id);
        });
    }

    void Raise(Args... args) const
    {
        // The list is never edited in place, so holding this pointer is the snapshot.
        const std::shared_ptr<const HandlerList> snapshot = _state->handlers;
        for (const auto& entry : *snapshot)
            if (!entry->removed)
                CatchUnhandled([&] { entry->handler(args...); });
    }

    std::size_t HandlerCount() const { return _state->handlers->size(); }

private:
    struct Entry {
        Entry(std::uint64_t entryId, Handler entryHandler) : id(entryId), handler(std::move(entryHandler)) {}
        std::uint64_t id;
        Handler handler;
        // Set when unsubscribed, so a raise already under way skips it.
        bool removed = false;
    };
    // Entries are shared between a raise's snapshot and the lists that replace it.
    using HandlerList = std::vector<std::shared_ptr<Entry>>;

    struct State {
        std::shared_ptr<const HandlerList> handlers = std::make_shared<HandlerList>();
        std::uint64_t nextId = 1;

        void Remove(std::uint64_t id)
        {
            auto updated = std::make_shared<HandlerList>();
            for (const auto& entry : *handlers) {
                if (entry->id == id)
                    entry->removed = true;
                else
                    updated->push_back(entry);
            }
            handlers = std::move(updated);
        }
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace platform
