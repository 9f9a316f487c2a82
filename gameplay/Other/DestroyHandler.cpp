/*
 * Hides its object either at once or when the caller's list of callbacks is run.
 */
#include "gameplay/Other/DestroyHandler.h"

#include "gameplay/Other/HandleOf.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Other {

void DestroyHandler::ScheduleDestroy(CallbackList& callback)
{
    platform::Handle<DestroyHandler> self = HandleOf(*this);
    callback.push_back([self] {
        if (DestroyHandler* handler = self.Get())
            handler->DestroyNow();
    });
    // Nothing resets this, so DestroySafe has no effect even after the callback has run.
    _destroyScheduled = true;
}

// Does not look at the flag, which is what lets the scheduled call through.
void DestroyHandler::DestroyNow() { Owner().SetActive(false); }

void DestroyHandler::DestroySafe()
{
    if (!_destroyScheduled)
        DestroyNow();
}

} // namespace Source::Scripts::Main::Other
