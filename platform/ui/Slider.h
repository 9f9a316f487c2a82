#pragma once

#include "platform/ui/UiElement.h"

namespace platform {

class Slider : public UiElement {
public:
    float Value() const { return _value; }
    // Kept within 0..1.
    void SetValue(float value) { _value = value < 0 ? 0 : (value > 1 ? 1 : value); }

private:
    float _value = 0;
};

} // namespace platform
