#include "screens/Menu/LeaderboardService.h"

namespace Source::Scripts::Menu {

std::vector<PlayerLeaderboardData> LeaderboardService::Load(std::int32_t count)
{
    std::vector<PlayerLeaderboardData> rows;
    if (count > 0) {
        for (std::int32_t i = 0; i < count; ++i)
            rows.push_back({.Place = i + 1, .NickName = CountedNickName, .Score = 1337, .Coins = 999, .Energy = 999});
    } else if (count < 0) {
        for (std::int32_t i = 0; i < DefaultRowCount; ++i)
            rows.push_back({.Place = i + 1, .NickName = DefaultNickName, .Score = 3866, .Coins = 50, .Energy = 4});
    }
    return rows;
}

} // namespace Source::Scripts::Menu
