#pragma once

#include "screens/Menu/ILeaderboardService.h"

namespace Source::Scripts::Menu {

// The leaderboard from the back end's client, as the run has it when asked, the player's own
// row with the run's coins, lives and levels; when the back end answers nothing (no leaderboard
// there, not reachable, an answer that does not fit), the player's own row alone, with no place.
class LeaderboardService final : public ILeaderboardService {
public:
    // The player's own row, wherever the back end calls the player otherwise.
    static constexpr const char* OwnNickName = "Вы";

    platform::Task<std::shared_ptr<LeaderboardStandings>> LoadStandings() override;
};

} // namespace Source::Scripts::Menu
