#pragma once

#include "screens/Menu/ILeaderboardService.h"

namespace Source::Scripts::Menu {

// Placeholder rows until the back end keeps a leaderboard: a count gives that many rows of one
// made-up player, a negative count the default board of ten.
class LeaderboardService final : public ILeaderboardService {
public:
    static constexpr const char* CountedNickName = "Бегун";
    static constexpr const char* DefaultNickName = "Морвейн";
    static constexpr std::int32_t DefaultRowCount = 10;

    std::vector<PlayerLeaderboardData> Load(std::int32_t count) override;
};

} // namespace Source::Scripts::Menu
