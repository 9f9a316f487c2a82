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
    _runnables.ForEach([](const RunnableEntry& entry) {
        if (entry.disposable)
            entry.disposable->Dispose();
    });
    _runnables.Clear();
    _services.ForEach([](const Entry& entry) {
        if (entry.disposable)
            entry.disposable->Dispose();
    });
    _services.Clear();
}

} // namespace Source::Scripts::Infrastructure
