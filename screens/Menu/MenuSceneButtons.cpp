#include "screens/Menu/MenuSceneButtons.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

MenuSceneButtons::MenuSceneButtons(const Parts& parts)
    : _infoPanelOpenButtons(Handles(parts.InfoPanelOpenButtons))
    , _infoPanelCloseButtons(Handles(parts.InfoPanelCloseButtons))
    , _leaderboardPanelOpenButtons(Handles(parts.LeaderboardPanelOpenButtons))
    , _leaderboardPanelCloseButtons(Handles(parts.LeaderboardPanelCloseButtons))
    , _levelsPanelOpenButtons(Handles(parts.LevelsPanelOpenButtons))
    , _levelsPanelCloseButtons(Handles(parts.LevelsPanelCloseButtons))
    , _promoCodesPanelOpenButtons(Handles(parts.PromoCodesPanelOpenButtons))
    , _promoCodesPanelCloseButtons(Handles(parts.PromoCodesPanelCloseButtons))
    , _panelsHub(Panels::Reference(parts.PanelsHub, "The menu buttons' panels hub"))
{
}

MenuSceneButtons::Buttons MenuSceneButtons::Handles(const std::vector<platform::Button*>& buttons)
{
    Buttons handles;
    // A missing entry is skipped, as an empty slot of an array would be.
    for (platform::Button* button : buttons)
        if (button)
            handles.push_back(Panels::Reference(*button));
    return handles;
}

void MenuSceneButtons::Bind(const Buttons& buttons, void (Panels::MenuScenePanelsHub::*operation)())
{
    for (const auto& handle : buttons)
        if (platform::Button* button = handle.Get())
            _clicks.push_back(button->OnClick().Subscribe([hub = _panelsHub, operation] {
                if (Panels::MenuScenePanelsHub* target = hub.Get())
                    (target->*operation)();
            }));
}

void MenuSceneButtons::OnActivate()
{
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
