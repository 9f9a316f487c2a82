/*
 * Turns a trigger contact into a flag that the next frame step consumes, so several contacts
 * between two steps lead to one removal.
 */
#include "gameplay/Other/DestroyOnTriggerEnter.h"

#include "gameplay/Other/HandleOf.h"

namespace Source::Scripts::Main::Other {

DestroyOnTriggerEnter::DestroyOnTriggerEnter(DestroyHandler& destroyHandler) : _destroyHandler(HandleOf(destroyHandler)) {}

void DestroyOnTriggerEnter::OnTriggerEnter(platform::Collider2D& /*other*/)
{
    // Checked only at the contact: deactivating afterwards does not cancel a pending removal.
    if (_isActive)
        _isEntered = true;
}

void DestroyOnTriggerEnter::OnFrame()
{
    if (!_isEntered)
        return;
    _isEntered = false;
    if (DestroyHandler* handler = _destroyHandler.Get())
        handler->DestroySafe();
}

} // namespace Source::Scripts::Main::Other
