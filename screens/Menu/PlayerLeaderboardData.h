#pragma once

#include <cstdint>
#include <string>

namespace Source::Scripts::Menu {

// One row of the leaderboard.
struct PlayerLeaderboardData {
    // 1 is the first place.
    std::int32_t Place = 0;
    std::string NickName;
    std::int32_t Score = 0;
    std::int32_t Coins = 0;
    std::int32_t Energy = 0;
    // The row of the player who plays: shown highlighted.
    bool IsCurrentPlayer = false;
};

} // namespace Source::Scripts::Menu
