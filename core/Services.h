#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "core/IService.h"
#include "core/ServiceTable.h"
#include "core/TypeName.h"

namespace Source::Scripts::Infrastructure {

// The one process-wide service container. Services are kept under the type named when they
// were registered (normally an interface), found by that type, stepped once per frame when
// runnable, and disposed when removed. It holds references; whoever registered or looked up a
// service may keep using it after it has been removed. Main thread only.
class Services {
public:
    static Services& Container();

    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Adds the object under TService and returns it. A taken key is a programming error:
    // std::invalid_argument "Service {full name} already registered!", and nothing changes.
    template <class TService>
    std::shared_ptr<TService> RegisterSingle(std::shared_ptr<TService> implementation)
    {
        const std::type_index key = typeid(TService);
        if (_services.Contains(key))
            throw std::invalid_argument("Service " + QualifiedTypeName(typeid(TService)) + " already registered!");
        // The runnable test is on the object, not on the key type.
        std::shared_ptr<IRunnableService> runnable = std::dynamic_pointer_cast<IRunnableService>(implementation);
        std::shared_ptr<IDisposable> disposable = std::dynamic_pointer_cast<IDisposable>(implementation);
        _services.Add(key, Entry{implementation, disposable});
        if (runnable)
            _runnables.Add(key, RunnableEntry{runnable, disposable});
        return implementation;
    }

    // The object registered under TService. An absent key is a programming error
    // (std::out_of_range); there is no lookup that tolerates absence.
    template <class TService>
    std::shared_ptr<TService> Single() const
    {
        const Entry* entry = _services.Find(typeid(TService));
        if (!entry)
            throw std::out_of_range("The given key '" + QualifiedTypeName(typeid(TService)) + "' was not present in the dictionary.");
        return std::static_pointer_cast<TService>(entry->object);
    }

    template <class TService>
    bool IsRegistered() const
    {
        return _services.Contains(typeid(TService));
    }

    // Removes TService from both tables, then disposes the object if it is disposable.
    // Nothing happens when the key is absent.
    template <class TService>
    void Unregister()
    {
        std::optional<Entry> removed = _services.Remove(typeid(TService));
        if (!removed)
            return;
        if (std::optional<RunnableEntry> runnable = _runnables.Remove(typeid(TService)))
            Retire(std::move(runnable->runnable));
        if (removed->disposable)
            Dispose(removed->disposable);
    }

    // Steps every runnable service once, in entry order. An error leaves at once: the services
    // after the failing one are not run this frame.
    void Run();

    // Disposes every disposable service (an object that is both runnable and disposable is
    // disposed twice) and empties both tables, forgetting every position. A service whose
    // Dispose unregisters itself is not disposed again from inside that call.
    void Clear();

private:
    Services() = default;

    // Disposes the object unless its own Dispose is what got here (it unregistered itself).
    void Dispose(const std::shared_ptr<IDisposable>& disposable);
    // Keeps a service removed during a walk of the runnables alive until the walk ends.
    void Retire(std::shared_ptr<IRunnableService> runnable);

    struct Entry {
        std::shared_ptr<void> object; // points at the TService subobject
        std::shared_ptr<IDisposable> disposable;
    };
    struct RunnableEntry {
        std::shared_ptr<IRunnableService> runnable;
        std::shared_ptr<IDisposable> disposable;
    };

    ServiceTable<Entry> _services;
    ServiceTable<RunnableEntry> _runnables;
    // The objects whose Dispose is running, innermost last.
    std::vector<const IDisposable*> _disposing;
    // Walks of the runnables under way (a step may start another), and what they removed.
    int _walks = 0;
    std::vector<std::shared_ptr<IRunnableService>> _retired;
};

} // namespace Source::Scripts::Infrastructure
