#include "platform/ui/Button.h"

#include "platform/ui/UiSystem.h"

namespace platform {

void Button::Click()
{
    if (_interactable && IsInteractableInGroups(*this))
        _onClick.Raise();
}

} // namespace platform
