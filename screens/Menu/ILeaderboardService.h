#pragma once

#include <cstdint>
#include <vector>

#include "core/IService.h"
#include "screens/Menu/PlayerLeaderboardData.h"

namespace Source::Scripts::Menu {

// The leaderboard's rows. The back end has no leaderboard yet, so these are placeholders.
class ILeaderboardService : public virtual Infrastructure::IService {
public:
    // That many rows from the first place on; a negative count asks for the default board.
    virtual std::vector<PlayerLeaderboardData> Load(std::int32_t count) = 0;
};

} // namespace Source::Scripts::Menu
