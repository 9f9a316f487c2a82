// A start that reached neither the back end nor a local file goes on with the placeholder record
// (user "0000", 0 coins, 3 lives). What is played from it must not replace the player's progress
// on the back end, and what a new player plays from it must not be lost.
#include <gtest/gtest.h>

#include "platform/headless/LogCapture.h"
#include "progress/BackEndFixture.h"
#include "support/DevServerProcess.h"
#include "support/TempFolder.h"

using namespace Source::Scripts;
using Morvane::Tests::DevServerProcess;
using Morvane::Tests::TempFolder;
using Morvane::Tests::UnreachableBackEnd;
using platform::LogCapture;
using Progress::LoadStatus;
using Progress::SaveStatus;

namespace {

class PlaceholderStartTest : public Morvane::Tests::BackEndFixture {
protected:
    // What the level-end writer makes of a win: the level's entry, the next level opened, the
    // level's coins on the balance; the user id is carried over from the record played on.
    std::shared_ptr<PlayerProgressData> Win(const std::shared_ptr<PlayerProgressData>& current, const std::string& levelId,
        const std::string& nextLevelId, std::int32_t coins)
    {
        auto levels = *current->LevelsProgressData;
        levels.push_back(Level(levelId, 1, coins));
        levels.back()->WithPassed(true);
        auto next = PlayerProgressData::New(current->UserId, current->UserPhoneDigits, current->UserName);
        next->WithBalance(current->Balance.value_or(0) + coins)->WithLives(current->Lives.value_or(3))->WithLastOpenedLevelId(nextLevelId);
        next->WithLevelsProgress(MakeArray(std::move(levels)));
        cache->SetCurrentLevelId(levelId);
        cache->SetPlayerProgress(next);
        return next;
    }

    // Back-end state that must survive: profile and levels as the game's client reads them.
    struct BackEndState {
        std::int32_t coins;
        std::int32_t lives;
        std::string lastOpened;
        std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> levels;
        bool operator==(const BackEndState&) const = default;
    };
    BackEndState StateOf(Remote::IRemoteDataProvider& backEnd)
    {
        const auto profile = Wait(backEnd.GetUserProfile());
        BackEndState state{profile->Coins, profile->Lives, profile->LastOpenedLevelId.value_or(""), {}};
        const auto levels = Wait(backEnd.GetLevelsList());
        for (const auto& level : *levels->Levels)
            state.levels.emplace_back(level->InGameId.value_or(""), level->Attempts, level->CollectedCoins);
        return state;
    }
};

} // namespace

TEST_F(PlaceholderStartTest, ARecordOfThePlaceholderIsNeverSentToTheBackEnd)
{
    DevServerProcess server;
    auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
    PutLevel(*backEnd, "1-1", 4, 20);
    PutProfile(*backEnd, 2, std::nullopt, "1-3");
    const BackEndState before = StateOf(*backEnd);

    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(backEnd, "player-1", device);
    const auto played = Win(PlayerProgressData::New("0000", "0000", std::nullopt), "1-1", "1-2", 5);
    Wait(store->SaveProgress(played));
    EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful) << "the file took it";
    EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 1);
    EXPECT_EQ(StoredFlag("FirstLoginplayer-1"), 0);
    EXPECT_EQ(LocalFile("player-1")->Balance, 5);
    EXPECT_EQ(StateOf(*backEnd), before);
}

TEST_F(PlaceholderStartTest, APlayerWithProgressOnTheBackEndWhoStartsOfflineLosesNothingThere)
{
    DevServerProcess server;
    const std::string token = server.TokenFor("player-1");
    auto backEnd = Provider(server.BaseUrl(), token);
    PutLevel(*backEnd, "1-1", 3, 12);
    PutLevel(*backEnd, "1-2", 1, 6);
    PutProfile(*backEnd, 2, std::nullopt, "1-3");
    ASSERT_TRUE(Wait(backEnd->TryUpdateCompleteStage("stage-1")));
    const BackEndState before = StateOf(*backEnd);

    {
        // A new device and no connection: the start goes on with the placeholder, and the player
        // wins the first two levels.
        platform::Preferences device(PreferencesFile());
        auto store = Hybrid(Provider(UnreachableBackEnd, token), "player-1", device);
        LogCapture log;
        auto current = Wait(store->LoadProgress());
        ASSERT_EQ(store->GetLoadStatus(), LoadStatus::Failed);
        ASSERT_EQ(current->UserId, "0000");
        current = Win(current, "1-1", "1-2", 7);
        Wait(store->SaveProgress(current));
        EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful);
        current = Win(current, "1-2", "1-3", 9);
        Wait(store->SaveProgress(current));
        EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful);
    }
    {
        // The next start is online.
        platform::Preferences device(PreferencesFile());
        auto store = Hybrid(Provider(server.BaseUrl(), token), "player-1", device);
        const auto record = Wait(store->LoadProgress());
        EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful);
        EXPECT_EQ(record->UserId, "player-1");
        // The offline run joins the back end's progress: its better best on 1-2 counts there,
        // while its lives (the placeholder's, not the player's) do not.
        EXPECT_EQ(record->Balance, 12 + 9 + 100) << "the levels' best coins and the stage's reward";
        EXPECT_EQ(record->Lives, 2);
        EXPECT_EQ(record->LastOpenedLevelId, "1-3");
        ASSERT_EQ(record->LevelsProgressData->size(), 2u);
        EXPECT_EQ(record->LevelsProgressData->front()->Attempts, 3);
        EXPECT_EQ(record->LevelsProgressData->back()->MaxCollectedCoinsAmount, 9);
        EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 0);
        EXPECT_EQ(LocalFile("player-1")->Balance, 121) << "the joined progress in the file";
        BackEndState joined = before;
        joined.coins = 121;
        joined.levels[1] = {"1-2", 1, 9};
        EXPECT_EQ(StateOf(*backEnd), joined);

        // And what the player does next goes on from the back end's progress.
        cache->SetPlayerProgress(record);
        Wait(store->SaveProgress(Win(record, "1-3", "1-4", 4)));
        EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful);
    }
    const BackEndState after = StateOf(*backEnd);
    EXPECT_EQ(after.lives, 2);
    EXPECT_EQ(after.lastOpened, "1-4");
    auto expectedLevels = before.levels;
    expectedLevels[1] = {"1-2", 1, 9};
    expectedLevels.emplace_back("1-3", 1, 4);
    EXPECT_EQ(after.levels, expectedLevels);
}

// The join of an offline run with the player's progress stops half-way (one level's update is
// refused): the lives the player spent before stay spent, on the back end and in the game, and the
// level refused goes there at the next start.
TEST_F(PlaceholderStartTest, AJoinThatStopsHalfWayGivesBackNoSpentLife)
{
    TempFolder backEndData;
    std::string token;
    {
        DevServerProcess server({}, backEndData.Path().string());
        token = server.TokenFor("player-1");
        auto backEnd = Provider(server.BaseUrl(), token);
        PutLevel(*backEnd, "1-1", 3, 12);
        PutLevel(*backEnd, "1-2", 1, 6);
        PutProfile(*backEnd, 1, std::nullopt, "1-3");
    }
    {
        platform::Preferences device(PreferencesFile());
        auto store = Hybrid(Provider(UnreachableBackEnd, token), "player-1", device);
        LogCapture log;
        auto current = Wait(store->LoadProgress());
        ASSERT_EQ(current->UserId, "0000");
        ASSERT_EQ(current->Lives, 3) << "the placeholder's";
        current = Win(current, "1-1", "1-2", 7);
        Wait(store->SaveProgress(current));
        Wait(store->SaveProgress(Win(current, "1-2", "1-3", 9)));
    }
    {
        DevServerProcess refusing({"--fault-status", "/api/arcades/v1/trivox/levels/1-2=500"}, backEndData.Path().string());
        platform::Preferences device(PreferencesFile());
        auto store = Hybrid(Provider(refusing.BaseUrl(), token), "player-1", device);
        LogCapture log;
        const auto record = Wait(store->LoadProgress());
        EXPECT_EQ(record->UserId, "player-1");
        EXPECT_EQ(record->Lives, 1) << "the player's lives, not the placeholder's";
        EXPECT_EQ(StateOf(*Provider(refusing.BaseUrl(), token)).lives, 1);
        EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 1) << "the back end still lacks 1-2's best";
    }
    DevServerProcess healthy({}, backEndData.Path().string());
    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(Provider(healthy.BaseUrl(), token), "player-1", device);
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(record->Lives, 1);
    EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 0);
    const BackEndState state = StateOf(*Provider(healthy.BaseUrl(), token));
    EXPECT_EQ(state.lives, 1);
    EXPECT_EQ(state.levels, (std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{{"1-1", 3, 12}, {"1-2", 1, 9}}));
}

TEST_F(PlaceholderStartTest, ANewPlayerWhoStartsOfflineKeepsWhatTheyPlayedAndGoesOnOnline)
{
    DevServerProcess server;
    const std::string token = server.TokenFor("player-2");
    {
        platform::Preferences device(PreferencesFile());
        auto store = Hybrid(Provider(UnreachableBackEnd, token), "player-2", device);
        LogCapture log;
        auto current = Wait(store->LoadProgress());
        ASSERT_EQ(current->UserId, "0000");
        Wait(store->SaveProgress(Win(current, "1-1", "1-2", 12)));
        EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful);
    }
    platform::Preferences device(PreferencesFile());
    auto backEnd = Provider(server.BaseUrl(), token);
    auto store = Hybrid(backEnd, "player-2", device);
    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful);
    EXPECT_EQ(record->UserId, "player-2") << "the kept record gets its owner";
    EXPECT_EQ(record->UserName, "Игрок");
    EXPECT_EQ(record->LastOpenedLevelId, "1-2");
    EXPECT_EQ(record->Balance, 12);
    ASSERT_EQ(record->LevelsProgressData->size(), 1u);
    EXPECT_EQ(record->LevelsProgressData->front()->LevelId, "1-1");

    // The next level, played online, reaches the back end.
    cache->SetPlayerProgress(record);
    Wait(store->SaveProgress(Win(record, "1-2", "1-3", 8)));
    EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful);
    EXPECT_EQ(StoredFlag("NeedSyncplayer-2"), 0);
    EXPECT_EQ(StoredFlag("FirstLoginplayer-2"), 1);
    const BackEndState state = StateOf(*backEnd);
    EXPECT_EQ(state.lastOpened, "1-3");
    EXPECT_EQ(state.levels, (std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{{"1-1", 1, 12}, {"1-2", 1, 8}}))
        << "the level played offline went to the back end at the online start";
    EXPECT_EQ(LocalFile("player-2")->Balance, 20);
}
