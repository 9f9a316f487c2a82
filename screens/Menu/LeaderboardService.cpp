#include "screens/Menu/LeaderboardService.h"

#include "core/Services.h"
#include "core/Services/IRuntimeCacheService.h"
#include "platform/Log.h"
#include "remote/IRemoteDataProvider.h"

namespace Source::Scripts::Menu {
namespace {

PlayerLeaderboardData Row(const Remote::Data::LeaderboardEntryResponse& entry, bool own)
{
    return {.Place = entry.Place, .NickName = own ? LeaderboardService::OwnNickName : entry.Name.value_or(""), .Score = entry.Levels,
        .Coins = entry.Coins, .Energy = entry.Lives, .IsCurrentPlayer = own};
}

// The player's own numbers are the run's wherever the run has the player's progress: the back
// end may not have taken the last level's save yet, and its row would then disagree with the
// balance shown beside the board.
void TakeTheRunsNumbers(PlayerLeaderboardData& own)
{
    auto& services = Infrastructure::Services::Container();
    if (!services.IsRegistered<Services::IRuntimeCacheService>())
        return;
    if (const auto& progress = services.Single<Services::IRuntimeCacheService>()->PlayerProgress()) {
        own.Coins = progress->Balance.value_or(0);
        own.Energy = progress->Lives.value_or(0);
        own.Score = progress->LevelsProgressData ? static_cast<std::int32_t>(progress->LevelsProgressData->size()) : 0;
    }
}

} // namespace

platform::Task<std::shared_ptr<LeaderboardStandings>> LeaderboardService::LoadStandings()
{
    auto standings = std::make_shared<LeaderboardStandings>();
    std::shared_ptr<Remote::Data::LeaderboardResponse> answer;
    auto& services = Infrastructure::Services::Container();
    if (services.IsRegistered<Remote::IRemoteDataProvider>()) {
        const auto remote = services.Single<Remote::IRemoteDataProvider>();
        try {
            answer = co_await remote->GetLeaderboard();
        } catch (const std::exception& error) {
            platform::Log::Error(std::string("The leaderboard's answer cannot be read: ") + error.what());
        }
    }
    if (!answer || !answer->You) {
        // Without a place.
        standings->Own = {.Place = 0, .NickName = OwnNickName, .IsCurrentPlayer = true};
        TakeTheRunsNumbers(standings->Own);
        co_return standings;
    }
    standings->Own = Row(*answer->You, true);
    TakeTheRunsNumbers(standings->Own);
    if (answer->Top)
        for (const auto& entry : *answer->Top)
            if (entry)
                standings->Top.push_back(entry->Place == answer->You->Place ? standings->Own : Row(*entry, false));
    co_return standings;
}

} // namespace Source::Scripts::Menu
