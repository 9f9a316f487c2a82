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

private:
    bool _isOn = false;
    Event<bool> _valueChanged;
};

} // namespace platform
