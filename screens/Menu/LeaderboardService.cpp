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

// What the run knows of the player, without a place.
PlayerLeaderboardData OwnRowFromProgress()
{
    PlayerLeaderboardData own{.Place = 0, .NickName = LeaderboardService::OwnNickName, .IsCurrentPlayer = true};
    auto& services = Infrastructure::Services::Container();
    if (!services.IsRegistered<Services::IRuntimeCacheService>())
        return own;
    if (const auto& progress = services.Single<Services::IRuntimeCacheService>()->PlayerProgress()) {
        own.Coins = progress->Balance.value_or(0);
        own.Energy = progress->Lives.value_or(0);
        own.Score = progress->LevelsProgressData ? static_cast<std::int32_t>(progress->LevelsProgressData->size()) : 0;
    }
    return own;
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
        standings->Own = OwnRowFromProgress();
        co_return standings;
    }
    standings->Own = Row(*answer->You, true);
    if (answer->Top)
        for (const auto& entry : *answer->Top)
            if (entry)
                standings->Top.push_back(Row(*entry, entry->Place == answer->You->Place));
    co_return standings;
}

} // namespace Source::Scripts::Menu
