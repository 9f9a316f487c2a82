#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"
#include "screens/Panels/MenuScenePanelsHub.h"

namespace Source::Scripts::Menu {

// Binds the menu's buttons to its panels hub while the buttons' owner is shown: each array's
// buttons open or close one panel.
class MenuSceneButtons final : public platform::Component {
public:
    struct Parts {
        std::vector<platform::Button*> InfoPanelOpenButtons;
        std::vector<platform::Button*> InfoPanelCloseButtons;
        std::vector<platform::Button*> LeaderboardPanelOpenButtons;
        std::vector<platform::Button*> LeaderboardPanelCloseButtons;
        std::vector<platform::Button*> LevelsPanelOpenButtons;
        std::vector<platform::Button*> LevelsPanelCloseButtons;
        std::vector<platform::Button*> PromoCodesPanelOpenButtons;
        std::vector<platform::Button*> PromoCodesPanelCloseButtons;
        Panels::MenuScenePanelsHub* PanelsHub = nullptr;
    };

    explicit MenuSceneButtons(const Parts& parts);

protected:
    void OnActivate() override;
    void OnDeactivate() override { _clicks.clear(); }

private:
    using Buttons = std::vector<platform::Handle<platform::Button>>;
    static Buttons Handles(const std::vector<platform::Button*>& buttons);
    void Bind(const Buttons& buttons, void (Panels::MenuScenePanelsHub::*operation)());

    Buttons _infoPanelOpenButtons;
    Buttons _infoPanelCloseButtons;
    Buttons _leaderboardPanelOpenButtons;
    Buttons _leaderboardPanelCloseButtons;
    Buttons _levelsPanelOpenButtons;
    Buttons _levelsPanelCloseButtons;
    Buttons _promoCodesPanelOpenButtons;
    Buttons _promoCodesPanelCloseButtons;
    platform::Handle<Panels::MenuScenePanelsHub> _panelsHub;
    std::vector<platform::Subscription> _clicks;
};

} // namespace Source::Scripts::Menu
