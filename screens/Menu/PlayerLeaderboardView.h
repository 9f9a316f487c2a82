#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Ui.h"
#include "screens/Menu/LeaderboardPlaceIcon.h"
#include "screens/Menu/PlayerLeaderboardData.h"

namespace Source::Scripts::Menu {

// One row of the leaderboard: the place's badge, "nickname (score)", coins and energy.
class PlayerLeaderboardView final : public platform::Component {
public:
    struct Parts {
        Menu::LeaderboardPlaceIcon* LeaderboardPlaceIcon = nullptr;
        platform::TextLabel* NickNameText = nullptr;
        platform::TextLabel* CoinsText = nullptr;
        platform::TextLabel* EnergyText = nullptr;
        // Optional: shown behind the row exactly when it is the player's own.
        platform::SceneObject* Highlight = nullptr;
    };

    explicit PlayerLeaderboardView(const Parts& parts);

    void SetData(const PlayerLeaderboardData& data);

private:
    platform::Handle<Menu::LeaderboardPlaceIcon> _leaderboardPlaceIcon;
    platform::Handle<platform::TextLabel> _nickNameText;
    platform::Handle<platform::TextLabel> _coinsText;
    platform::Handle<platform::TextLabel> _energyText;
    platform::Handle<platform::SceneObject> _highlight;
};

} // namespace Source::Scripts::Menu
