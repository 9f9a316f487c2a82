/*
 * Connects groups of buttons to the open and close methods of the panels hub. OnActivate passes
 * each group with one hub method to Bind, which collects the resulting subscriptions in _clicks.
 * Clearing that vector is what disconnects the buttons again.
 */
#include "screens/Menu/MenuSceneButtons.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

MenuSceneButtons::MenuSceneButtons(const Parts& parts)
    : _infoPanelOpenButtons(parts.InfoPanelOpenButtons)
    , _infoPanelCloseButtons(parts.InfoPanelCloseButtons)
    , _leaderboardPanelOpenButtons(parts.LeaderboardPanelOpenButtons)
    , _leaderboardPanelCloseButtons(parts.LeaderboardPanelCloseButtons)
    , _levelsPanelOpenButtons(parts.LevelsPanelOpenButtons)
    , _levelsPanelCloseButtons(parts.LevelsPanelCloseButtons)
    , _promoCodesPanelOpenButtons(parts.PromoCodesPanelOpenButtons)
    , _promoCodesPanelCloseButtons(parts.PromoCodesPanelCloseButtons)
    , _panelsHub(Panels::Reference(parts.PanelsHub, "The menu buttons' panels hub"))
{
}

// Takes the hub method as a member pointer, so one handler body serves every group. The handle and
// the pointer are captured by value, so the handler does not depend on this object.
void MenuSceneButtons::Bind(const Panels::ButtonGroup& buttons, void (Panels::MenuScenePanelsHub::*operation)())
{
    // Through the hub's handle: a press after the hub is gone does nothing.
    buttons.Bind([hub = _panelsHub, operation] {
        if (Panels::MenuScenePanelsHub* target = hub.Get())
            (target->*operation)();
    }, _clicks);
}

void MenuSceneButtons::OnActivate()
{
    // Without this, a second activation would add handlers to the existing ones and one press
    // would call the hub twice.
    _clicks.clear();
    using Hub = Panels::MenuScenePanelsHub;
    Bind(_infoPanelOpenButtons, &Hub::OpenInfoPanel);
    Bind(_infoPanelCloseButtons, &Hub::CloseInfoPanel);
    Bind(_leaderboardPanelOpenButtons, &Hub::OpenLeaderboardPanel);
    Bind(_leaderboardPanelCloseButtons, &Hub::CloseLeaderboardPanel);
    Bind(_levelsPanelOpenButtons, &Hub::OpenLevelsPanel);
    Bind(_levelsPanelCloseButtons, &Hub::CloseLevelsPanel);
    Bind(_promoCodesPanelOpenButtons, &Hub::OpenPromoCodesPanel);
    Bind(_promoCodesPanelCloseButtons, &Hub::ClosePromoCodesPanel);
}

} // namespace Source::Scripts::Menu
