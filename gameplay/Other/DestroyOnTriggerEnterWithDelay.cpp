#include "gameplay/Other/DestroyOnTriggerEnterWithDelay.h"

#include "gameplay/Other/HandleOf.h"
#include "platform/Routine.h"

namespace Source::Scripts::Main::Other {
namespace {

// Runs on the behaviour's own object, so it ends with it; the handler may be gone by the end.
platform::Routine DestroyAfter(double delay, platform::Handle<DestroyHandler> destroyHandler)
{
    co_await platform::WaitForSeconds(delay);
    if (DestroyHandler* handler = destroyHandler.Get())
        handler->DestroySafe();
}

} // namespace

DestroyOnTriggerEnterWithDelay::DestroyOnTriggerEnterWithDelay(DestroyHandler& destroyHandler, float delay)
    : _delay(delay), _destroyHandler(HandleOf(destroyHandler))
{
}

void DestroyOnTriggerEnterWithDelay::OnTriggerEnter(platform::Collider2D& /*other*/)
{
    if (!_isActive || _isDelayStarted)
        return;
    _isDelayStarted = true;
    StartRoutine(DestroyAfter(_delay, _destroyHandler));
}

} // namespace Source::Scripts::Main::Other
