/*
 * On a contact, passes the removal to the mover as a callback, so it runs when the flight ends.
 */
#include "gameplay/Other/MoveAndDestroyOnTriggerEnter.h"

#include "gameplay/Other/HandleOf.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Other {

MoveAndDestroyOnTriggerEnter::MoveAndDestroyOnTriggerEnter(MoveToTarget& moveToTarget, DestroyHandler& destroyHandler)
    : _moveToTarget(HandleOf(moveToTarget)), _destroyHandler(HandleOf(destroyHandler))
{
}

void MoveAndDestroyOnTriggerEnter::OnTriggerEnter(platform::Collider2D& other)
{
    if (!_isActive)
        return;
    DestroyHandler* handler = _destroyHandler.Get();
    MoveToTarget* mover = _moveToTarget.Get();
    if (!handler || !mover)
        return;
    // Filled before MoveTo, which takes its own copy of the list. While a flight is under way
    // MoveTo ignores the call.
    handler->ScheduleDestroy(_destroyCallback);
    mover->MoveTo(other.Owner(), _destroyCallback);
}

} // namespace Source::Scripts::Main::Other
