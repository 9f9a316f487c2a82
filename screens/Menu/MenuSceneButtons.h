/*
 * Declares a component that holds its buttons in groups and its click subscriptions in one shared
 * list. The groups last as long as the component, while the subscriptions are made on activation
 * and dropped on deactivation.
 */
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"
#include "screens/Panels/ButtonGroup.h"
#include "screens/Panels/MenuScenePanelsHub.h"

namespace Source::Scripts::Menu {

// Binds the menu's buttons to its panels hub while the buttons' owner is shown: each array's
// buttons open or close one panel.
class MenuSceneButtons final : public platform::Component {
public:
    // Each panel has an open array and a close array, and an array can hold several buttons that
    // do the same thing.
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
    // One clear is enough, because the subscriptions of all groups are in this vector.
    void OnDeactivate() override { _clicks.clear(); }

private:
    // Adds to _clicks without clearing it, so OnActivate empties the vector once before the first
    // call.
    void Bind(const Panels::ButtonGroup& buttons, void (Panels::MenuScenePanelsHub::*operation)());

    Panels::ButtonGroup _infoPanelOpenButtons;
    Panels::ButtonGroup _infoPanelCloseButtons;
    Panels::ButtonGroup _leaderboardPanelOpenButtons;
    Panels::ButtonGroup _leaderboardPanelCloseButtons;
    Panels::ButtonGroup _levelsPanelOpenButtons;
    Panels::ButtonGroup _levelsPanelCloseButtons;
    Panels::ButtonGroup _promoCodesPanelOpenButtons;
    Panels::ButtonGroup _promoCodesPanelCloseButtons;
    platform::Handle<Panels::MenuScenePanelsHub> _panelsHub;
    // Owns the live connections: a button works for as long as its subscription is in here.
    std::vector<platform::Subscription> _clicks;
};

} // namespace Source::Scripts::Menu
