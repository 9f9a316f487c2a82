#pragma once

#include "gameplay/Other/DestroyHandler.h"
#include "platform/Handle.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main::Other {

// Hides its object as soon as a collider enters its trigger: in the frame step that follows
// the contact, before anything is drawn. Waiting for the frame step lets every listener of the
// contact hear of it first (the character counts a coin from its own side of the contact,
// which the physics may report after the coin's side, and an object hidden in between would
// not be reported any more).
class DestroyOnTriggerEnter : public platform::Component {
public:
    explicit DestroyOnTriggerEnter(DestroyHandler& destroyHandler);

    void SetActive(bool isActive) { _isActive = isActive; }
    bool IsActive() const { return _isActive; }

protected:
    void OnTriggerEnter(platform::Collider2D& other) override;
    void OnFrame() override;

private:
    platform::Handle<DestroyHandler> _destroyHandler;
    bool _isActive = true;
    bool _isEntered = false;
};

} // namespace Source::Scripts::Main::Other
