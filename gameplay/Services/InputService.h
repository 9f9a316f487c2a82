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
        // On a keyboard, Space and the Up arrow tap the level as a finger in the middle of the
        // screen would: never a button, and nothing while a panel or a popup covers the level
        // (a jump asked for under the pause panel would go off when play goes on).
        // The hit test walks the interface, so it is only asked when a key was pressed.
        for (const platform::Key key : LevelTapKeys)
            if (_input.WasPressed(key) && !_input.IsOverUi(ScreenMiddle))
                _jumpPerformed.Raise();
    }

private:
    static constexpr platform::Vector2 ScreenMiddle{960, 540};

    const platform::Input& _input;
    platform::Event<> _jumpPerformed;
};

} // namespace Source::Scripts::Services
