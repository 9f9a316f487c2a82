/*
 * Ranks players by coins straight from the database and shapes the result as JSON. The top list
 * numbers rows as they come out of the index, while a single player's place is computed by
 * counting who stands ahead; both must use the same order, coins descending and then id, or the
 * two would disagree. Each query method holds the mutex while it uses the shared connection.
 */
#include "Leaderboard.h"

#include <charconv>
#include <stdexcept>

namespace devserver {
namespace {

nlohmann::ordered_json ToJson(const Standing& standing)
{
    return {{"place", standing.place}, {"name", standing.name}, {"levels", standing.levels}, {"coins", standing.coins},
        {"lives", standing.lives}};
}

int ParseCount(const std::optional<std::string>& limit)
{
    // Only an absent limit gets the default; an empty one fails to parse and is refused.
    if (!limit)
        return Leaderboard::DefaultCount;
    int count = 0;
    const auto [end, error] = std::from_chars(limit->data(), limit->data() + limit->size(), count);
    if (error != std::errc() || end != limit->data() + limit->size() || count < 1 || count > Leaderboard::MaxCount)
        throw std::invalid_argument("\"limit\" must be a whole number from 1 to " + std::to_string(Leaderboard::MaxCount));
    return count;
}

} // namespace

Leaderboard::Leaderboard(const std::string& databasePath) : _db(databasePath)
{
    // Descending coins, then ids: the board's order, so its top is the index's first entries
    // and a place is two counts over ranges of it.
    _db.Execute("CREATE INDEX IF NOT EXISTS users_by_coins ON users (coins DESC, id)");
}

std::vector<Standing> Leaderboard::Top(int count)
{
    std::lock_guard lock(_mutex);
    // INDEXED BY makes SQLite fail the statement if the index cannot be used, where it would
    // otherwise fall back to a slower plan unnoticed.
    auto rows = _db.Prepare("SELECT username, coins, lives, (SELECT COUNT(*) FROM levels WHERE levels.user_id = users.id) "
                            "FROM users INDEXED BY users_by_coins ORDER BY coins DESC, id LIMIT ?1");
    rows.Bind(1, static_cast<std::int64_t>(count));
    std::vector<Standing> top;
    // The place is the list's size before the row is added, plus one. Columns are read as 3, 1, 2
    // because the struct holds levels before coins and lives.
    while (rows.Step())
        top.push_back({static_cast<std::int64_t>(top.size()) + 1, rows.Text(0), rows.Integer(3), rows.Integer(1), rows.Integer(2)});
    return top;
}

std::optional<Standing> Leaderboard::Of(const std::string& userId)
{
    std::lock_guard lock(_mutex);
    auto row = _db.Prepare("SELECT username, coins, lives, (SELECT COUNT(*) FROM levels WHERE levels.user_id = ?1) FROM users WHERE id = ?1");
    row.Bind(1, userId);
    if (!row.Step())
        return std::nullopt;
    Standing standing{0, row.Text(0), row.Integer(3), row.Integer(1), row.Integer(2)};
    // With coins 70, 60, 50 and 50, the second of the tied players by id has two richer players
    // and one equal with a lower id, so three ahead and place 4.
    auto ahead = _db.Prepare("SELECT (SELECT COUNT(*) FROM users INDEXED BY users_by_coins WHERE coins > ?2) + "
                             "(SELECT COUNT(*) FROM users INDEXED BY users_by_coins WHERE coins = ?2 AND id < ?1)");
    ahead.Bind(1, userId).Bind(2, standing.coins);
    ahead.Step();
    standing.place = ahead.Integer(0) + 1;
    return standing;
}

// Takes no lock itself: both calls below lock the mutex, which is not recursive. A bad limit
// throws before any query runs.
nlohmann::ordered_json Leaderboard::Answer(const std::string& userId, const std::optional<std::string>& limit)
{
    nlohmann::ordered_json top = nlohmann::ordered_json::array();
    for (const Standing& standing : Top(ParseCount(limit)))
        top.push_back(ToJson(standing));
    const std::optional<Standing> you = Of(userId);
    return {{"top", top}, {"you", you ? ToJson(*you) : nlohmann::ordered_json(nullptr)}};
}

} // namespace devserver
