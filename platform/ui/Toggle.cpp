#include "platform/ui/Toggle.h"

#include "platform/ui/UiSystem.h"

namespace platform {

void Toggle::SetIsOn(bool on)
{
    if (_isOn == on)
        return;
    _isOn = on;
    _valueChanged.Raise(on);
}

void Toggle::Flip()
{
    if (IsInteractableInGroups(*this))
        SetIsOn(!_isOn);
}

} // namespace platform
