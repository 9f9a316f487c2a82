#pragma once

#include <cstdint>
#include <memory>

#include "core/SharedArray.h"
#include "platform/Json.h"

namespace Source::Scripts::Remote::Data {

// One player's standing on the back end's leaderboard.
class LeaderboardEntryResponse {
public:
    std::int32_t Place = 0;
    OptionalString Name;
    // The levels the player has played.
    std::int32_t Levels = 0;
    std::int32_t Coins = 0;
    std::int32_t Lives = 0;

    // Fails with WireFormatError when the JSON does not fit.
    static std::shared_ptr<LeaderboardEntryResponse> FromJson(const platform::Json& json);
};

// The answer of the leaderboard read: the top players by coins, and the asking player's own
// standing (none when the back end does not know the player).
class LeaderboardResponse {
public:
    SharedArray<std::shared_ptr<LeaderboardEntryResponse>> Top;
    std::shared_ptr<LeaderboardEntryResponse> You;

    static std::shared_ptr<LeaderboardResponse> FromJson(const platform::Json& json);
};

} // namespace Source::Scripts::Remote::Data
