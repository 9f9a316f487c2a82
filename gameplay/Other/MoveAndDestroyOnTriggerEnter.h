#pragma once

#include "gameplay/Other/DestroyHandler.h"
#include "gameplay/Other/MoveToTarget.h"
#include "platform/Handle.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main::Other {

// Flies its object to the collider that entered its trigger, then hides it.
class MoveAndDestroyOnTriggerEnter : public platform::Component {
public:
    MoveAndDestroyOnTriggerEnter(MoveToTarget& moveToTarget, DestroyHandler& destroyHandler);

    void SetActive(bool isActive) { _isActive = isActive; }
    bool IsActive() const { return _isActive; }

protected:
    void OnTriggerEnter(platform::Collider2D& other) override;

private:
    platform::Handle<MoveToTarget> _moveToTarget;
    platform::Handle<DestroyHandler> _destroyHandler;
    bool _isActive = true;
    // Each entry adds the removal once more; removing twice is harmless.
    CallbackList _destroyCallback;
};

} // namespace Source::Scripts::Main::Other
