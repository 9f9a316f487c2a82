#pragma once

#include "platform/ui/UiElement.h"

namespace platform {

class Slider : public UiElement {
public:
    // Fill: the value's share of the box filled from the left, over a dim track. Mark: only a
    // line across the box at the value, to stand over another bar (a target on a progress bar).
    enum class Look { Fill, Mark };

    Look GetLook() const { return _look; }
    void SetLook(Look look) { _look = look; }
    float Value() const { return _value; }
    // Kept within 0..1.
    void SetValue(float value) { _value = value < 0 ? 0 : (value > 1 ? 1 : value); }

private:
    Look _look = Look::Fill;
    float _value = 0;
};

} // namespace platform
