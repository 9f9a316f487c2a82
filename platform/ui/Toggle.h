#pragma once

#include "platform/Event.h"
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

private:
    bool _isOn = false;
    Event<bool> _valueChanged;
};

} // namespace platform
