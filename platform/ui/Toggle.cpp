#include "platform/ui/Toggle.h"

namespace platform {

void Toggle::SetIsOn(bool on)
{
    if (_isOn == on)
        return;
    _isOn = on;
    _valueChanged.Raise(on);
}

} // namespace platform
