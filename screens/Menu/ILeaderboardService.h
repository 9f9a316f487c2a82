#pragma once

#include <memory>
#include <vector>

#include "core/IService.h"
#include "platform/Task.h"
#include "screens/Menu/PlayerLeaderboardData.h"

namespace Source::Scripts::Menu {

// The leaderboard as the back end keeps it: its top rows, and the player's own row (alone,
// from what the game knows of the player, when the back end has no leaderboard or cannot be
// reached).
struct LeaderboardStandings {
    std::vector<PlayerLeaderboardData> Top;
    PlayerLeaderboardData Own;
};

class ILeaderboardService : public virtual Infrastructure::IService {
public:
    virtual platform::Task<std::shared_ptr<LeaderboardStandings>> LoadStandings() = 0;
};

} // namespace Source::Scripts::Menu
