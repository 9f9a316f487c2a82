#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "screens/Menu/ILeaderboardService.h"
#include "screens/Menu/PlayerLeaderboardView.h"
#include "screens/Panels/SwitchablePanel.h"

namespace Source::Scripts::Menu {

// The leaderboard, filled once from the leaderboard service's standings, asked for before its
// first frame: the top rows, and the player's own row under them. No hub opens it: it shows
// when the scene has it active.
class LeaderboardPanel final : public Panels::SwitchablePanel {
public:
    struct Parts {
        // The player's own entry, shown once the standings are there.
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
    static platform::Task<void> Fill(platform::Handle<LeaderboardPanel> self, std::shared_ptr<ILeaderboardService> service);
    void Show(const LeaderboardStandings& standings);
    PlayerLeaderboardView* GetPlayerLeaderboardView(std::size_t index);

    platform::Handle<PlayerLeaderboardView> _currentPlayerLeaderboardView;
    platform::Template _rowTemplate;
    platform::Handle<platform::SceneObject> _container;
    std::shared_ptr<ILeaderboardService> _leaderboardService;
    std::vector<platform::Handle<PlayerLeaderboardView>> _playerLeaderboardViews;
    std::optional<platform::Task<void>> _filling;
};

} // namespace Source::Scripts::Menu
