#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services/RuntimeCacheService.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/headless/LogCapture.h"
#include "platform/headless/ManualClock.h"
#include "gameplay/Services/HealthService.h"
#include "progress/ProgressWriteService.h"

using namespace Source::Scripts;
using Main::Levels::LevelResult;
using Progress::LevelProgressData;
using Progress::PlayerProgressData;
using Progress::ProgressWriteService;
using Progress::SaveStatus;
using platform::DateTime;

namespace {

class FakeEndLevel final : public Main::Services::IEndLevelService {
public:
    platform::Event<LevelResult>& LevelEnded() override { return _levelEnded; }
    void WinLevel() override { _levelEnded.Raise(LevelResult::Win); }
    void LoseLevel() override { _levelEnded.Raise(LevelResult::Lose); }
    platform::Event<std::int32_t>& AttemptSpent() override { return _attemptSpent; }
    float AttemptsFill() const override { return 1; }
    bool IsForceQuit() const override { return false; }
    void SetRevive(bool) override {}

private:
    platform::Event<LevelResult> _levelEnded;
    platform::Event<std::int32_t> _attemptSpent;
};

class FakeCoins final : public Main::Services::ICoinsCollectService {
public:
    std::int32_t CollectedCoinsAmount() const override { return collected; }
    void CollectCoins(std::int32_t amount) override { collected += amount; }
    std::int32_t collected = 0;
};

class FakeWallet final : public Main::Services::IBalanceService {
public:
    platform::Event<std::int32_t>& BalanceChanged() override { return _changed; }
    std::int32_t Balance() const override { return balance; }
    void Add(std::int32_t amount) override { balance += amount; }
    std::int32_t balance = 0;

private:
    platform::Event<std::int32_t> _changed;
};

// Saves that finish when the test says, with the status the test chooses.
class FakeStore final : public Progress::ISaveLoadService {
public:
    SaveStatus GetSaveStatus() const override { return status; }
    Progress::LoadStatus GetLoadStatus() const override { return Progress::LoadStatus::NotLoaded; }
    platform::Task<void> SaveProgress(std::shared_ptr<PlayerProgressData> record) override
    {
        saved.push_back(record);
        if (throwOnSave)
            throw std::runtime_error("the disk went away");
        co_await finish.GetTask();
    }
    platform::Task<std::shared_ptr<PlayerProgressData>> LoadProgress() override { co_return nullptr; }

    SaveStatus status = SaveStatus::Successful;
    bool throwOnSave = false;
    platform::TaskCompletionSource<void> finish;
    std::vector<std::shared_ptr<PlayerProgressData>> saved;
};

std::shared_ptr<Configs::StageData> Stage(std::string id, std::vector<std::string> levelIds)
{
    auto stage = std::make_shared<Configs::StageData>();
    stage->Id = std::move(id);
    for (auto& levelId : levelIds) {
        auto level = std::make_shared<Configs::LevelData>();
        level->Id = levelId;
        level->Map = "maps/coins"; // ten coins
        stage->LevelData->push_back(level);
    }
    return stage;
}

// Stages A (a1 a2 a3) and B (b1 b2), ten coins a level, 80 % of a stage's coins to complete it.
class ProgressWriteServiceTest : public ::testing::Test {
protected:
    ProgressWriteServiceTest()
    {
        store->AddRecord("Configs/Stages/1-A", Stage("A", {"a1", "a2", "a3"}));
        store->AddRecord("Configs/Stages/2-B", Stage("B", {"b1", "b2"}));
        Main::Levels::LevelsExtensions::UseContent(store);
        auto record = PlayerProgressData::New("player-1", "7900", "Ира");
        record->WithLastOpenedLevelId("a1");
        cache = std::make_shared<Services::RuntimeCacheService>(record, Services::GameMode::Default);
        service = std::make_shared<ProgressWriteService>(ProgressWriteService::Parameters{
            .EndLevelService = endLevel,
            .SaveLoadService = saves,
            .RuntimeCacheService = cache,
            .BalanceService = wallet,
            .HealthService = std::make_shared<Services::HealthService>(cache, clock),
            .CoinsCollectService = coins,
            .Resources = store,
            .Clock = clock,
        });
    }
    ~ProgressWriteServiceTest() override { Main::Levels::LevelsExtensions::UseContent(nullptr); }

    // One play of the level with the coins it counted; the new record the cache holds after it.
    std::shared_ptr<PlayerProgressData> Play(const std::string& levelId, LevelResult result, std::int32_t coinsCounted)
    {
        cache->SetCurrentLevelId(levelId);
        cache->SetCurrentStageId(levelId.substr(0, 1) == "a" ? "A" : "B");
        coins->collected = coinsCounted;
        endLevel->LevelEnded().Raise(result);
        saves->finish.TrySetResult();
        saves->finish = platform::TaskCompletionSource<void>();
        dispatcher.Drain();
        return cache->PlayerProgress();
    }

    static void ExpectEntry(const PlayerProgressData& record, const std::string& levelId, int coins, int attempts, bool passed)
    {
        const auto entry = record.GetLevelProgressById(levelId);
        ASSERT_TRUE(entry) << levelId;
        EXPECT_EQ(entry->MaxCollectedCoinsAmount, coins) << levelId;
        EXPECT_EQ(entry->Attempts, attempts) << levelId;
        EXPECT_EQ(entry->IsPassed.value_or(false), passed) << levelId;
    }

    platform::MainThreadDispatcher dispatcher;
    std::shared_ptr<platform::ResourceStore> store =
        std::make_shared<platform::ResourceStore>(std::filesystem::path(MORVANE_TESTS_DIR) / "gameplay");
    std::shared_ptr<platform::headless::ManualClock> clock =
        std::make_shared<platform::headless::ManualClock>(DateTime::FromParts(2025, 3, 5, 12, 0, 0, platform::DateTimeKind::Utc));
    std::shared_ptr<FakeEndLevel> endLevel = std::make_shared<FakeEndLevel>();
    std::shared_ptr<FakeStore> saves = std::make_shared<FakeStore>();
    std::shared_ptr<FakeWallet> wallet = std::make_shared<FakeWallet>();
    std::shared_ptr<FakeCoins> coins = std::make_shared<FakeCoins>();
    std::shared_ptr<Services::RuntimeCacheService> cache;
    std::shared_ptr<ProgressWriteService> service;
};

} // namespace

// A player's way through stage A, step by step: what each play leaves in the level's entry
// and which level is open afterwards.
TEST_F(ProgressWriteServiceTest, EachPlayUpdatesItsLevelAndOpensWhatTheRulesAllow)
{
    const struct {
        const char* level;
        LevelResult result;
        int coinsCounted;
        int expectedCoins, expectedAttempts;
        bool expectedPassed;
        const char* lastOpened;
    } plays[] = {
        {"a1", LevelResult::Lose, 4, 4, 1, false, "a1"}, // first play lost: recorded, nothing opens
        {"a1", LevelResult::Win, 3, 4, 2, true, "a2"},   // won with fewer coins: the best stays
        {"a1", LevelResult::Lose, 9, 9, 3, true, "a2"},  // lost after a pass: still passed
        {"a2", LevelResult::Win, 8, 8, 1, true, "a3"},
        {"a3", LevelResult::Win, 6, 6, 1, true, "a3"},   // 9 + 8 + 6 = 23 of 30: B stays shut
        {"a3", LevelResult::Win, 7, 7, 2, true, "b1"},   // 24 of 30 is 80 %: B opens
        {"a2", LevelResult::Win, 10, 10, 2, true, "b1"}, // replaying never closes what is open
        {"b1", LevelResult::Win, 5, 5, 1, true, "b2"},
        {"b2", LevelResult::Win, 5, 5, 1, true, "b2"},   // the last level of the last stage
    };
    for (const auto& play : plays) {
        const auto record = Play(play.level, play.result, play.coinsCounted);
        ExpectEntry(*record, play.level, play.expectedCoins, play.expectedAttempts, play.expectedPassed);
        EXPECT_EQ(record->LastOpenedLevelId, play.lastOpened) << play.level;
    }
    EXPECT_EQ(saves->saved.size(), std::size(plays)) << "every play is saved";
}

// With a3 already open, replaying a1 to reach the stage's share of coins opens B's first level.
TEST_F(ProgressWriteServiceTest, AReplayThatReachesTheStagesCoinsOpensTheNextStage)
{
    Play("a1", LevelResult::Win, 7);
    Play("a2", LevelResult::Win, 8);
    EXPECT_EQ(Play("a3", LevelResult::Win, 8)->LastOpenedLevelId, "a3") << "23 of 30";
    const auto record = Play("a1", LevelResult::Win, 8);
    EXPECT_EQ(record->LastOpenedLevelId, "b1");
}

TEST_F(ProgressWriteServiceTest, TheNewRecordCarriesTheRunAndTheOldRecordsOtherValues)
{
    auto old = cache->PlayerProgress();
    auto stageSettings = MakeArray<std::shared_ptr<Progress::StageSettings>>({std::make_shared<Progress::StageSettings>()});
    auto codes = MakeArray<std::shared_ptr<Menu::Data::PromoCodeData>>({std::make_shared<Menu::Data::PromoCodeData>()});
    old->WithStagesSettings(stageSettings)->WithCollectedPromoCodes(codes);
    const auto lifeSpentBefore = DateTime::FromParts(2025, 3, 1, 8, 0, 0, platform::DateTimeKind::Utc);
    old->WithLastLifeSpentAt(lifeSpentBefore);
    auto completed = MakeArray<std::string>({"Z"});
    cache->SetCompletedStagesIds(completed);
    wallet->balance = 77;

    const auto won = Play("a1", LevelResult::Win, 5);
    EXPECT_NE(won, old) << "a new record";
    EXPECT_EQ(won->UserId, "player-1");
    EXPECT_EQ(won->UserPhoneDigits, "7900");
    EXPECT_EQ(won->UserName, "Ира");
    EXPECT_EQ(won->Balance, 77);
    EXPECT_EQ(won->Lives, 3);
    EXPECT_EQ(won->LastLifeSpentAt, lifeSpentBefore) << "a win spends no life";
    EXPECT_EQ(won->StagesSettings, stageSettings) << "the same array, not a copy";
    EXPECT_EQ(won->CollectedPromoCodes, codes);
    EXPECT_EQ(won->CompletedStagesIds, completed) << "from the run's cache";

    // Leaving a started level is a lost play: it counts as an attempt and stamps the life.
    clock->Advance(platform::TimeSpan::FromSeconds(60));
    const auto left = Play("a1", LevelResult::Lose, 0);
    ExpectEntry(*left, "a1", 5, 2, true);
    EXPECT_EQ(left->LastLifeSpentAt, clock->UtcNow());
}

// The cache holds the new record at once (the end screen reads it from the same event), while
// the save goes on and may end after the level scene, and this service, are gone.
TEST_F(ProgressWriteServiceTest, TheCacheIsUpdatedInTheEventAndTheSaveEndsLater)
{
    platform::LogCapture log;
    bool laterHandlerSawNewRecord = false;
    auto endScreen = endLevel->LevelEnded().Subscribe([&](LevelResult) {
        laterHandlerSawNewRecord = cache->PlayerProgress()->GetLevelProgressById("a1") != nullptr;
    });
    cache->SetCurrentLevelId("a1");
    cache->SetCurrentStageId("A");
    saves->status = SaveStatus::Failed;
    endLevel->LevelEnded().Raise(LevelResult::Win);
    EXPECT_TRUE(laterHandlerSawNewRecord);
    ASSERT_EQ(saves->saved.size(), 1u);

    std::weak_ptr<ProgressWriteService> gone = service;
    service.reset(); // the scene is left while the save is still on its way
    EXPECT_FALSE(gone.expired()) << "the save holds the service";
    saves->finish.TrySetResult();
    dispatcher.Drain();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Failed to save progress. SaveStatus: Failed"});
}

TEST_F(ProgressWriteServiceTest, FailuresAreLoggedAndDoNotStopTheOtherHandlers)
{
    platform::LogCapture log;
    int laterHandlerCalls = 0;
    auto later = endLevel->LevelEnded().Subscribe([&](LevelResult) { ++laterHandlerCalls; });

    saves->throwOnSave = true;
    Play("a1", LevelResult::Lose, 1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Exception during saving progress: the disk went away"});
    saves->throwOnSave = false;

    // A level that no stage holds: the update stops, the cache keeps the old record, and the
    // old record still carries the new entry.
    log.Clear();
    const auto before = cache->PlayerProgress();
    cache->SetCurrentLevelId("x9");
    cache->SetCurrentStageId("X");
    endLevel->LevelEnded().Raise(LevelResult::Win);
    EXPECT_EQ(cache->PlayerProgress(), before);
    EXPECT_TRUE(before->GetLevelProgressById("x9"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Can't find stage for level with id: x9"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(laterHandlerCalls, 2);
}
