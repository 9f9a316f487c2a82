/*
 * Turns one Back press into a single step, chosen from what the two hubs report as open at that
 * moment.
 */
#include "screens/Menu/MenuBackKey.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

MenuBackKey::MenuBackKey(const Parts& parts)
    : BackKey(parts.LoadingScreen)
    , _panelsHub(Panels::Reference(parts.MenuScenePanelsHub, "The menu's panels hub"))
    , _popupsHub(Panels::Reference(parts.MenuScenePopupsHub, "The menu's popups hub"))
{
}

void MenuBackKey::Back()
{
    Panels::MenuScenePanelsHub* panels = _panelsHub.Get();
    Popups::MenuScenePopupsHub* popups = _popupsHub.Get();
    if (!panels || !popups)
        return;
    // Popups are tested before panels, so with both open the panels stay until no popup is left.
    if (!popups->ActivePopups().empty())
        popups->CloseTopPopup();
    else if (!panels->OpenedPanels().empty())
        panels->CloseAll();
    else
        popups->Show(Popups::SimplePopupType::QuitConfirmation);
}

} // namespace Source::Scripts::Menu
