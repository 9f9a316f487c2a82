#include "core/Services.h"

#include <algorithm>

namespace Source::Scripts::Infrastructure {

Services& Services::Container()
{
    static Services container;
    return container;
}

void Services::Run()
{
    // A step may remove services, its own among them: what the walk removes is kept alive until
    // it ends (Retire), so no step needs a reference of its own taken every frame.
    class Walk {
    public:
        explicit Walk(Services& services) : _services(services) { ++_services._walks; }
        ~Walk()
        {
            if (--_services._walks > 0)
                return;
            // Let go outside the list: a service's destructor may remove another.
            const std::vector<std::shared_ptr<IRunnableService>> retired = std::move(_services._retired);
            _services._retired.clear();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        Services& _services;
    };
    const Walk walk(*this);
    _runnables.ForEach([](const RunnableEntry& entry) { entry.runnable->Run(); });
}

void Services::Retire(std::shared_ptr<IRunnableService> runnable)
{
    if (_walks > 0 && runnable)
        _retired.push_back(std::move(runnable));
}

void Services::Clear()
{
    // Each service is held for its Dispose: one that unregisters itself (or another service)
    // empties the slot the walk is reading, and the table may have held its last reference.
    _runnables.ForEach([this](const RunnableEntry& entry) {
        if (std::shared_ptr<IDisposable> disposable = entry.disposable)
            Dispose(disposable);
    });
    _runnables.ForEach([this](const RunnableEntry& entry) { Retire(entry.runnable); });
    _runnables.Clear();
    _services.ForEach([this](const Entry& entry) {
        if (std::shared_ptr<IDisposable> disposable = entry.disposable)
            Dispose(disposable);
    });
    _services.Clear();
}

void Services::Dispose(const std::shared_ptr<IDisposable>& disposable)
{
    if (std::find(_disposing.begin(), _disposing.end(), disposable.get()) != _disposing.end())
        return;
    struct Disposing {
        Disposing(std::vector<const IDisposable*>& list, const IDisposable* object) : running(list) { running.push_back(object); }
        ~Disposing() { running.pop_back(); }
        Disposing(const Disposing&) = delete;
        Disposing& operator=(const Disposing&) = delete;
        std::vector<const IDisposable*>& running;
    };
    const Disposing disposing(_disposing, disposable.get());
    disposable->Dispose();
}

} // namespace Source::Scripts::Infrastructure
