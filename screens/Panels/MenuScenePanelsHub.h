#pragma once

#include "platform/Handle.h"
#include "screens/Menu/PromoCodesPanel.h"
#include "screens/Panels/InfoPanel.h"
#include "screens/Panels/MainPanel.h"
#include "screens/Panels/PanelsHub.h"

namespace Source::Scripts::Panels {

// The menu's panels: help, level list and promo codes, each opened alone, with the home view
// kept shown beneath them. The menu has no leaderboard entry: asking for it closes every panel
// and opens nothing.
class MenuScenePanelsHub final : public PanelsHub {
public:
    struct Parts {
        Panels::MainPanel* MainPanel = nullptr;
        Panels::InfoPanel* InfoPanel = nullptr;
        // The level list.
        SwitchablePanel* LevelsPanel = nullptr;
        Menu::PromoCodesPanel* PromoCodesPanel = nullptr;
    };

    explicit MenuScenePanelsHub(const Parts& parts);

    IPanel* GetPanelByType(PanelType type) override;
    // Closes every panel the hub opened and, when none is left open, shows the home view.
    void CloseAll() override;
    // The home view goes through one hidden-and-shown cycle and stays shown beneath the panel.
    void OpenSingle(PanelType type) override;

    // For the menu's buttons.
    void OpenInfoPanel() { OpenSingle(PanelType::Info); }
    void OpenLeaderboardPanel() { OpenSingle(PanelType::Leaderboard); }
    void OpenLevelsPanel() { OpenSingle(PanelType::Levels); }
    void OpenPromoCodesPanel() { OpenSingle(PanelType::Promocodes); }
    void CloseInfoPanel() { Close(PanelType::Info); }
    void CloseLeaderboardPanel() { Close(PanelType::Leaderboard); }
    void CloseLevelsPanel() { Close(PanelType::Levels); }
    void ClosePromoCodesPanel() { Close(PanelType::Promocodes); }

private:
    void SetMainPanelShown(bool shown);

    platform::Handle<Panels::MainPanel> _mainPanel;
    platform::Handle<Panels::InfoPanel> _infoPanel;
    platform::Handle<SwitchablePanel> _levelsPanel;
    platform::Handle<Menu::PromoCodesPanel> _promoCodesPanel;
};

} // namespace Source::Scripts::Panels
