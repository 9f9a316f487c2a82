#pragma once

#include "gameplay/Other/DestroyHandler.h"
#include "platform/Handle.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main::Other {

// Hides its object a set time after the first collider entered its trigger (a box shows its
// opening first). The wait starts once in the object's life; later entries change nothing.
class DestroyOnTriggerEnterWithDelay : public platform::Component {
public:
    DestroyOnTriggerEnterWithDelay(DestroyHandler& destroyHandler, float delay);

    void SetActive(bool isActive) { _isActive = isActive; }
    bool IsActive() const { return _isActive; }
    float Delay() const { return _delay; }

protected:
    void OnTriggerEnter(platform::Collider2D& other) override;

private:
    float _delay;
    platform::Handle<DestroyHandler> _destroyHandler;
    bool _isActive = true;
    bool _isDelayStarted = false;
};

} // namespace Source::Scripts::Main::Other
