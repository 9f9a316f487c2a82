#pragma once

#include <memory>
#include <vector>

#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "screens/Menu/ILeaderboardService.h"
#include "screens/Menu/PlayerLeaderboardView.h"
#include "screens/Panels/SwitchablePanel.h"

namespace Source::Scripts::Menu {

// The leaderboard, filled once before its first frame from the leaderboard service's default
// board. No hub opens it: it shows when the scene has it active.
class LeaderboardPanel final : public Panels::SwitchablePanel {
public:
    struct Parts {
        // Kept for the player's own entry; the board does not fill it yet.
        PlayerLeaderboardView* CurrentPlayerLeaderboardView = nullptr;
        // Builds one row; its root carries the PlayerLeaderboardView.
        platform::Template RowTemplate;
        // Where the rows are made.
        platform::SceneObject* Container = nullptr;
    };

    explicit LeaderboardPanel(Parts parts);

    PlayerLeaderboardView* CurrentPlayerLeaderboardView() const { return _currentPlayerLeaderboardView.Get(); }
    // The rows made so far, in the order they were made.
    std::vector<PlayerLeaderboardView*> PlayerLeaderboardViews() const;

protected:
    void OnFirstFrame() override;

private:
    PlayerLeaderboardView* GetPlayerLeaderboardView(std::size_t index);

    platform::Handle<PlayerLeaderboardView> _currentPlayerLeaderboardView;
    platform::Template _rowTemplate;
    platform::Handle<platform::SceneObject> _container;
    std::shared_ptr<ILeaderboardService> _leaderboardService;
    std::vector<platform::Handle<PlayerLeaderboardView>> _playerLeaderboardViews;
};

} // namespace Source::Scripts::Menu
