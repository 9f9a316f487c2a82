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
    _runnables.ForEach([](const RunnableEntry& entry) {
        // Held for the call, in case the step removes its own service.
        std::shared_ptr<IRunnableService> runnable = entry.runnable;
        runnable->Run();
    });
}

void Services::Clear()
{
    // Each service is held for its Dispose: one that unregisters itself (or another service)
    // empties the slot the walk is reading, and the table may have held its last reference.
    _runnables.ForEach([this](const RunnableEntry& entry) {
        if (std::shared_ptr<IDisposable> disposable = entry.disposable)
            Dispose(disposable);
    });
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
