// The reference back end's leaderboard over 100,000 players: the top ten and a player's own
// place (one at the top, one in the middle, one at the bottom of the board). Goal: a few
// milliseconds an answer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "Leaderboard.h"
#include "Seed.h"
#include "Store.h"

namespace {

constexpr int Players = 100'000;

// A store of that many players with spread-out balances, made once for every case.
struct Board {
    Board()
    {
        folder = std::filesystem::temp_directory_path() / ("morvane-leaderboard-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / "game.db").string();
        {
            devserver::Store store(path, devserver::Seed{});
            devserver::Database db(path);
            db.Execute("BEGIN");
            for (int i = 0; i < Players; ++i) {
                devserver::Statement row = db.Prepare("INSERT INTO users (id, username, phone, coins, lives, life_lost_at, last_opened_level_id) "
                                                      "VALUES (?1, 'Игрок', '', ?2, 3, NULL, '')");
                row.Bind(1, "player-" + std::to_string(i)).Bind(2, static_cast<std::int64_t>((i * 7919L) % 50'000)).Run();
            }
            db.Execute("COMMIT");
        }
        leaderboard = std::make_unique<devserver::Leaderboard>(path);
    }
    ~Board()
    {
        leaderboard.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<devserver::Leaderboard> leaderboard;
};

Board& TheBoard()
{
    static Board board;
    return board;
}

void TopTen(benchmark::State& state)
{
    Board& board = TheBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(board.leaderboard->Top(10));
}
BENCHMARK(TopTen)->Unit(benchmark::kMillisecond);

void OwnPlace(benchmark::State& state)
{
    Board& board = TheBoard();
    const std::string player = "player-" + std::to_string(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(board.leaderboard->Of(player));
}
BENCHMARK(OwnPlace)->Arg(0)->Arg(Players / 2)->Arg(Players - 1)->Unit(benchmark::kMillisecond);

void WholeAnswer(benchmark::State& state)
{
    Board& board = TheBoard();
    for (auto _ : state)
        benchmark::DoNotOptimize(board.leaderboard->Answer("player-777", std::nullopt));
}
BENCHMARK(WholeAnswer)->Unit(benchmark::kMillisecond);

} // namespace
