#include "core/Services.h"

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
    _runnables.ForEach([](const RunnableEntry& entry) {
        if (std::shared_ptr<IDisposable> disposable = entry.disposable)
            disposable->Dispose();
    });
    _runnables.Clear();
    _services.ForEach([](const Entry& entry) {
        if (std::shared_ptr<IDisposable> disposable = entry.disposable)
            disposable->Dispose();
    });
    _services.Clear();
}

} // namespace Source::Scripts::Infrastructure
