#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace Source::Scripts::Main::Other {

// The calls to make when something is over, in order: a flight's end hands its list to the
// removal of every handler that scheduled itself into it.
using CallbackList = std::vector<std::function<void()>>;

// Removes its object from the level by hiding it: pick-ups are never destroyed, so a revive can
// show bonus pick-ups again. A removal that is scheduled (a coin on its way to the character)
// wins over the immediate ones, so the coin is not hidden mid-flight.
class DestroyHandler : public platform::Component {
public:
    // Adds this handler's removal to the caller's list and refuses immediate removals from now
    // on. The added call finds out by itself when the handler is gone.
    void ScheduleDestroy(CallbackList& callback);
    // Hides the object unless a removal is scheduled.
    void DestroySafe();
    bool IsDestroyScheduled() const { return _destroyScheduled; }

private:
    void DestroyNow();

    bool _destroyScheduled = false;
};

} // namespace Source::Scripts::Main::Other
