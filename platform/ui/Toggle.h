#pragma once

#include <memory>

#include "platform/Event.h"
#include "platform/Sprite.h"
#include "platform/ui/UiElement.h"

namespace platform {

class Toggle : public UiElement {
public:
    bool IsOn() const { return _isOn; }
    // Raises ValueChanged when the value changes.
    void SetIsOn(bool on);
    Event<bool>& ValueChanged() { return _valueChanged; }
    // Flips the value as a finger's tap does; nothing happens where canvas groups above forbid
    // interaction.
    void Flip();

    // Pictures for the two states; without them a toggle is drawn as a framed square.
    void SetLooks(std::shared_ptr<Sprite> on, std::shared_ptr<Sprite> off)
    {
        _onLook = std::move(on);
        _offLook = std::move(off);
    }
    const std::shared_ptr<Sprite>& CurrentLook() const { return _isOn ? _onLook : _offLook; }

private:
    std::shared_ptr<Sprite> _onLook;
    std::shared_ptr<Sprite> _offLook;
    bool _isOn = false;
    Event<bool> _valueChanged;
};

} // namespace platform
