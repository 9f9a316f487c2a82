#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Database.h"

namespace devserver {

// A player's standing: place (1 = most coins; equal coins go by player id), name, the levels
// played, coins and lives.
struct Standing {
    std::int64_t place = 0;
    std::string name;
    std::int64_t levels = 0;
    std::int64_t coins = 0;
    std::int64_t lives = 0;
};

// The players' standings by coins, read on a connection of its own to the store's database
// (whose schema the store makes first). An index over coins keeps both the top of the board and
// a player's own place quick however many players there are. Safe to use from the server's
// worker threads.
class Leaderboard {
public:
    static constexpr int DefaultCount = 10;
    static constexpr int MaxCount = 100;

    explicit Leaderboard(const std::string& databasePath);

    std::vector<Standing> Top(int count);
    // Nothing for a player the store does not know.
    std::optional<Standing> Of(const std::string& userId);

    // The answer of GET leaderboard[?limit=N]: {"top": [...], "you": {...} or null}; a limit
    // that is not a whole number from 1 to MaxCount is refused (std::invalid_argument).
    nlohmann::ordered_json Answer(const std::string& userId, const std::optional<std::string>& limit);

private:
    std::mutex _mutex;
    Database _db;
};

} // namespace devserver
