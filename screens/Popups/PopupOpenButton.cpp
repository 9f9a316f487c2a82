/*
 * Turns a click on one menu button into a hub request for the popup type chosen at construction.
 * The subscription made on activation is dropped on deactivation.
 */
#include "screens/Popups/PopupOpenButton.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Popups {

PopupOpenButton::PopupOpenButton(const Parts& parts)
    : _button(Panels::Reference(parts.Button, "The popup's button"))
    , _popupsHub(Panels::Reference(parts.PopupsHub, "The popup button's hub"))
    , _popup(parts.Popup)
{
}

void PopupOpenButton::OnActivate()
{
    if (platform::Button* button = _button.Get())
        _click = button->OnClick().Subscribe([this] {
            // Looked up at click time, as the hub may be gone by then.
            if (MenuScenePopupsHub* hub = _popupsHub.Get())
                hub->Show(_popup);
        });
}

} // namespace Source::Scripts::Popups
