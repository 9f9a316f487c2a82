#pragma once

#include "gameplay/Services/IInputService.h"
#include "platform/Input.h"

namespace Source::Scripts::Services {

class InputService final : public IInputService {
public:
    explicit InputService(const platform::Input& input) : _input(input) {}

    platform::Event<>& JumpPerformed() override { return _jumpPerformed; }

    void Run() override
    {
        for (const platform::Touch& touch : _input.Touches()) {
            if (touch.phase != platform::TouchPhase::Began || _input.IsPointerOverUi(touch.fingerId))
                continue;
            _jumpPerformed.Raise();
        }
        // On a keyboard, Space and the Up arrow tap the level; they never reach the interface.
        for (const platform::Key key : {platform::Key::Space, platform::Key::Up})
            if (_input.WasPressed(key))
                _jumpPerformed.Raise();
    }

private:
    const platform::Input& _input;
    platform::Event<> _jumpPerformed;
};

} // namespace Source::Scripts::Services
