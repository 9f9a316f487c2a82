#include "platform/ui/Toggle.h"

#include "platform/Engine.h"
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
    if (!IsInteractableInGroups(*this))
        return;
    SetIsOn(!_isOn);
    // After the flip: the sound switch turned on is heard clicking, turned off is not.
    GetEngine().Ui().Clicked().Raise();
}

} // namespace platform
