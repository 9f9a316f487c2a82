/*
 * Keeps a list of records, one for each showing, in showing order; the last is the top popup. Show
 * finds the popup through the derived hub's lookup, brings up the background, shows the popup and
 * records it. All hiding goes through the private Hide, which takes out one record and lets the
 * background go when none is left. Records hold handles, so popups destroyed meanwhile are dropped
 * rather than called.
 */
#include "screens/Popups/PopupsHub.h"

#include <algorithm>

#include "screens/Panels/PanelMotion.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Popups {

using Panels::Reference;

PopupsHub::PopupsHub(platform::SceneObject* popupBackground, const std::vector<platform::Button*>& popupCloseButtons)
    : _popupBackground(Reference(popupBackground, "The popups' background"))
{
    for (platform::Button* button : popupCloseButtons)
        _popupCloseButtons.push_back(Reference(button, "A popup close button"));
}

void PopupsHub::Show(SimplePopupType type)
{
    // Null both when the scene has no such popup and when the popup found needs a value; either
    // way the background stays untouched.
    auto* popup = dynamic_cast<Popup<>*>(GetPopupByType(type));
    if (!popup)
        return;
    ShowBackground();
    popup->Show();
    Record(*popup);
}

void PopupsHub::Hide(SimplePopupType type)
{
    Hide(GetPopupByType(type));
}

void PopupsHub::Hide(ParametrizedPopupType type)
{
    Hide(GetPopupByType(type));
}

void PopupsHub::HideAll()
{
    // Types the scene lacks come back as null, which Hide ignores.
    for (SimplePopupType type : AllSimplePopupTypes)
        Hide(GetPopupByType(type));
    for (ParametrizedPopupType type : AllParametrizedPopupTypes)
        Hide(GetPopupByType(type));
}

void PopupsHub::CloseTopPopup()
{
    // First, so that the last record is a popup that still exists and the check for none counts
    // living ones only.
    DropDestroyed();
    if (_activePopups.empty())
        throw std::runtime_error("Has no popup to close");
    IPopup* top = _activePopups.back().popup;
    Hide(top);
    OnPopupClosed(*top);
}

std::vector<IPopup*> PopupsHub::ActivePopups() const
{
    std::vector<IPopup*> active;
    for (const Entry& entry : _activePopups)
        if (entry.component.Exists())
            active.push_back(entry.popup);
    return active;
}

void PopupsHub::OnActivate()
{
    // Old subscriptions go first, so that one click cannot close two popups.
    _closeClicks.clear();
    for (const auto& button : _popupCloseButtons)
        if (platform::Button* closeButton = button.Get())
            _closeClicks.push_back(closeButton->OnClick().Subscribe([this] { CloseTopPopup(); }));
}

void PopupsHub::OnDeactivate()
{
    _closeClicks.clear();
}

std::invalid_argument PopupsHub::NotPresented(SimplePopupType type)
{
    return std::invalid_argument("Popup of type '" + ToString(type) + "' was not presented");
}

std::invalid_argument PopupsHub::NotPresented(ParametrizedPopupType type)
{
    return std::invalid_argument("Popup of type '" + ToString(type) + "' was not presented");
}

void PopupsHub::ShowBackground()
{
    if (platform::SceneObject* background = _popupBackground.Get())
        Panels::ShowWithOpening(*background);
}

void PopupsHub::Record(platform::Component& popup)
{
    DropDestroyed();
    // Component and IPopup are unrelated bases of a popup, so only a dynamic_cast can cross from
    // one to the other.
    _activePopups.push_back({dynamic_cast<IPopup*>(&popup), Reference(popup)});
}

void PopupsHub::Hide(IPopup* popup)
{
    if (!popup)
        return;
    const auto entryOf = [&] {
        return std::find_if(_activePopups.begin(), _activePopups.end(),
            [&](const Entry& entry) { return entry.popup == popup && entry.component.Exists(); });
    };
    // A popup without a record is left alone, so hiding one that is not shown has no effect.
    if (entryOf() == _activePopups.end())
        return;
    popup->Hide();
    // Searched again, since an iterator taken before Hide would be invalid if hiding changed the
    // list.
    if (const auto entry = entryOf(); entry != _activePopups.end())
        _activePopups.erase(entry);
    // Destroyed popups must not count here, or their records would keep the background up.
    DropDestroyed();
    if (_activePopups.empty())
        if (platform::SceneObject* background = _popupBackground.Get())
            Panels::HideWithClosing(*background);
}

void PopupsHub::DropDestroyed()
{
    std::erase_if(_activePopups, [](const Entry& entry) { return !entry.component.Exists(); });
}

} // namespace Source::Scripts::Popups
