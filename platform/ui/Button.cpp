/*
 * Raises the interface-wide click event before the button's own, unless interaction is switched
 * off.
 */
#include "platform/ui/Button.h"

#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Button::Click()
{
    if (!_interactable || !IsInteractableInGroups(*this))
        return;
    GetEngine().Ui().Clicked().Raise();
    _onClick.Raise();
}

} // namespace platform
