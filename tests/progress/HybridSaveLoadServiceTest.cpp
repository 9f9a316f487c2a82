/*
 * Drives the store that joins a back end with a per-user file on the device, and checks which
 * side's values win when they disagree or one of them fails. A test prepares the server, the file
 * and the stored flags, builds the store through the inherited Hybrid, and waits for its task
 * before it looks at the status, flags, file and log. Two flags carry state from one start to the
 * next: NeedSync makes a load merge the device's play with the back end's, and FirstLogin is set
 * once a save has reached the back end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <algorithm>

#include "platform/headless/LogCapture.h"
#include "progress/BackEndFixture.h"
#include "support/DevServerProcess.h"
#include "support/LocalServer.h"

using namespace Source::Scripts;
using Morvane::Tests::DevServerProcess;
using Morvane::Tests::UnreachableBackEnd;
using platform::DateTime;
using platform::DateTimeKind;
using platform::LogCapture;
using Progress::LoadStatus;
using Progress::SaveStatus;

namespace {

const std::string Api = "/api/arcades/v1/trivox";

class HybridSaveLoadServiceTest : public Morvane::Tests::BackEndFixture {
protected:
    // A record of player-1 who has played 1-1 and may open 1-2.
    static std::shared_ptr<PlayerProgressData> Played()
    {
        // The With calls change the record in place, so their result may be dropped. The balance
        // of 40 differs from the level's 8 coins, so a test that finds 40 has this record's own
        // balance and not a sum of level coins.
        auto record = PlayerProgressData::New("player-1", "", "Игрок");
        record->WithBalance(40)->WithLives(3)->WithLastOpenedLevelId("1-2");
        return record->WithLevelsProgress(Levels({Level("1-1", 2, 8)}));
    }

    static bool Reported(const LogCapture& log, const std::string& text)
    {
        // The text must equal a whole logged entry, so the code, both flag values and the message
        // are checked at once. The entries are held in one variable so that begin and end belong
        // to the same container.
        const auto errors = log.Errors();
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    }
    // Looks for the words that open a coded report, whichever code follows. Plain errors, such as
    // those logged for an unreachable back end, do not count.
    static bool AnyReport(const LogCapture& log) { return log.Contains("Код ошибки"); }
};

} // namespace

TEST_F(HybridSaveLoadServiceTest, AnOnlineSaveClearsNeedSyncSetsFirstLoginAndIsSuccessfulWhateverTheFile)
{
    DevServerProcess server;
    const std::string token = server.TokenFor("player-1");
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable file" : "unwritable file");
        // Nothing creates the missing directory, so the file write fails on the second pass while
        // the back end still takes the save.
        dataFolder = writable ? folder.Path() : folder.Path() / "missing";
        StoreFlag("NeedSyncplayer-1", 1);
        platform::Preferences device(PreferencesFile());
        auto store = Hybrid(Provider(server.BaseUrl(), token), "player-1", device);
        cache->SetCurrentLevelId("1-1");
        LogCapture log;
        Wait(store->SaveProgress(Played()));
        EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful);
        EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 0);
        EXPECT_EQ(StoredFlag("FirstLoginplayer-1"), 1);
        EXPECT_FALSE(AnyReport(log));
        LoadStatus fileStatus{};
        const auto file = LocalFile("player-1", &fileStatus);
        EXPECT_EQ(fileStatus, writable ? LoadStatus::Successful : LoadStatus::Failed);
        if (writable) {
            EXPECT_EQ(file->Balance, 40);
        }
    }
    auto backEnd = Provider(server.BaseUrl(), token);
    EXPECT_EQ(Wait(backEnd->GetUserProfile())->LastOpenedLevelId, "1-2");
    // Both passes saved level 1-1 to the same server, yet it has one entry: a repeated save
    // updates the level.
    EXPECT_EQ(Wait(backEnd->GetLevelsList())->Levels->size(), 1u);
}

TEST_F(HybridSaveLoadServiceTest, AnOfflineSaveKeepsTheRecordInTheFileOrReportsThatItMayBeLost)
{
    // This user had saved to the back end before and has unsynced changes.
    StoreFlag("FirstLoginplayer-1", 1);
    StoreFlag("NeedSyncplayer-1", 1);
    cache->SetCurrentLevelId("1-1");
    {
        platform::Preferences device(PreferencesFile());
        auto store = Hybrid(Provider(UnreachableBackEnd, "t"), "player-1", device);
        LogCapture log;
        Wait(store->SaveProgress(Played()));
        EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful);
        EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 1);
        EXPECT_FALSE(AnyReport(log));
        EXPECT_FALSE(log.Errors().empty()) << "the back end's failures are logged";
        EXPECT_EQ(LocalFile("player-1")->Balance, 40);
    }
    {
        // Now the file fails as well as the back end, so the record has nowhere left to go and the
        // save ends as Failed. In the block above the file alone was enough.
        dataFolder = folder.Path() / "missing";
        platform::Preferences device(PreferencesFile());
        auto store = Hybrid(Provider(UnreachableBackEnd, "t"), "player-1", device);
        LogCapture log;
        Wait(store->SaveProgress(Played()));
        EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Failed);
        EXPECT_TRUE(Reported(log, "Код ошибки: 100-LSF\nFS: 1\nNS: 1\nСообщение: Текущий прогресс может быть утерян"))
            << ::testing::PrintToString(log.Errors());
    }
}

TEST_F(HybridSaveLoadServiceTest, AnOnlineLoadGivesTheBackEndsRecordAndWritesItToTheFile)
{
    DevServerProcess server;
    auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
    PutLevel(*backEnd, "1-1", 2, 5);
    PutProfile(*backEnd, 2, std::nullopt, "1-2");
    // The file differs from the back end in name and has no levels, so the checks below can tell
    // that it was replaced. NeedSync is not set, so nothing from it is merged.
    WriteLocalFile("player-1", PlayerProgressData::New("player-1", "", "old"));

    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(backEnd, "player-1", device);
    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful);
    EXPECT_EQ(record->Lives, 2);
    EXPECT_EQ(record->LastOpenedLevelId, "1-2");
    const auto file = LocalFile("player-1");
    EXPECT_EQ(file->UserName, "Игрок");
    EXPECT_EQ(file->LastOpenedLevelId, "1-2");
    ASSERT_EQ(file->LevelsProgressData->size(), 1u);
    EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 0);
    EXPECT_FALSE(AnyReport(log));
}

TEST_F(HybridSaveLoadServiceTest, AnOfflineLoadGivesTheFileAndRemembersToSync)
{
    WriteLocalFile("player-1", Played());
    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(Provider(UnreachableBackEnd, "t"), "player-1", device);
    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful);
    EXPECT_EQ(record->Balance, 40);
    EXPECT_EQ(record->LastOpenedLevelId, "1-2");
    // No flag was set beforehand: the offline load itself raises it, so the next start with a
    // connection merges the file instead of overwriting it.
    EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 1);
    EXPECT_FALSE(AnyReport(log));
}

TEST_F(HybridSaveLoadServiceTest, AnOfflineFirstStartReportsTheFailedLoadAndGivesThePlaceholder)
{
    // The report shows the placeholder user's flags, not this user's.
    StoreFlag("FirstLoginplayer-1", 1);
    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(Provider(UnreachableBackEnd, "t"), "player-1", device);
    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Failed);
    EXPECT_EQ(record->UserId, "0000");
    EXPECT_EQ(record->Balance, 0);
    EXPECT_EQ(record->Lives, 3);
    // The stored FirstLogin is 1, yet the report says FS: 0, because the flags are looked up under
    // the placeholder's id 0000.
    EXPECT_TRUE(Reported(log, "Код ошибки: 130-LDN\nFS: 0\nNS: 0\nСообщение: Не удалось выполнить загрузку данных!"))
        << ::testing::PrintToString(log.Errors());
}

TEST_F(HybridSaveLoadServiceTest, ABackEndAnswerThatDoesNotFitIsLoggedAndTheFileIsUsed)
{
    Morvane::Tests::LocalServer odd;
    // The answer is valid JSON from a server that can be reached, but null does not fit the
    // profile's lives. The load therefore fails on reading the answer, not on the connection.
    odd.Routes().Get(Api + "/profile", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"id":"player-1","lives":null})", "application/json");
    });
    WriteLocalFile("player-1", Played());
    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(Provider(odd.Start(), "t"), "player-1", device);
    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful);
    EXPECT_EQ(record->Balance, 40);
    EXPECT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
    EXPECT_NE(log.Errors().front().find("lives"), std::string::npos) << log.Errors().front();
}

// A sync start whose file has nothing to merge (damaged, or without a level although this device
// has saved to the back end before) takes the back end's record whole, says so with 120-LDN and
// needs no retry; the device's own balance stays when it is the larger.
TEST_F(HybridSaveLoadServiceTest, ASyncWithNothingToMergeOnTheDeviceTakesTheBackEndsRecord)
{
    // The expected balance is the larger of the two sides: 40 against 15 gives 40, while the
    // damaged file yields no balance of its own and leaves 15.
    const struct {
        const char* name;
        const char* fileText; // null: a record with no level and 40 coins
        std::int32_t balance; // the back end counts 15
    } cases[] = {
        {"a file without levels", nullptr, 40},
        {"a damaged file", "{\"UserId\": \"player-1\", \"Bal", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DevServerProcess server;
        auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
        PutLevel(*backEnd, "1-1", 2, 15);
        PutProfile(*backEnd, 3, std::nullopt, "1-2");
        StoreFlag("NeedSyncplayer-1", 1);
        StoreFlag("FirstLoginplayer-1", 1);
        if (c.fileText) {
            // The temporary stream closes at the end of the statement, so the broken text is on
            // disk before the load starts.
            std::ofstream(dataFolder / "PlayerDataplayer-1") << c.fileText;
        } else {
            WriteLocalFile("player-1", PlayerProgressData::New("player-1", "", "Игрок")->WithBalance(40));
        }
        platform::Preferences device(PreferencesFile());
        auto store = Hybrid(backEnd, "player-1", device);
        LogCapture log;
        const auto record = Wait(store->LoadProgress());
        EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful) << "no retry";
        EXPECT_EQ(record->UserId, "player-1");
        EXPECT_EQ(record->Balance, c.balance);
        ASSERT_EQ(record->LevelsProgressData->size(), 1u) << "the back end's levels";
        EXPECT_EQ(record->LevelsProgressData->front()->Attempts, 2);
        EXPECT_TRUE(Reported(log, "Код ошибки: 120-LDN\nFS: 1\nNS: 1\nСообщение: Не удалось выполнить синхронизацию данных!"))
            << ::testing::PrintToString(log.Errors());
        EXPECT_FALSE(Reported(log, "Код ошибки: 130-LDN\nFS: 1\nNS: 1\nСообщение: Не удалось выполнить загрузку данных!"));
        EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 0);
        ASSERT_TRUE(LocalFile("player-1"));
        EXPECT_EQ(LocalFile("player-1")->LevelsProgressData->size(), 1u) << "the file holds the back end's record";
    }
}

TEST_F(HybridSaveLoadServiceTest, ASyncOpensTheLevelAfterTheBackEndsFurthestPlayedOneAndKeepsTheRestLocal)
{
    DevServerProcess server;
    auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
    // Level 1-2 is the furthest one with attempts, so the merge opens 1-3. If 2-1 counted in spite
    // of its 0 attempts, the merge would go on from there instead.
    PutLevel(*backEnd, "1-1", 1, 9);
    PutLevel(*backEnd, "1-2", 2, 4);
    // Opened on the back end but never played there: it does not count.
    PutLevel(*backEnd, "2-1", 0, 0);
    const DateTime lost = DateTime::FromParts(2026, 1, 1, 8, 0, 0, DateTimeKind::Utc);
    PutProfile(*backEnd, 1, lost, "1-2");
    // The file has opened only 1-1 and knows no lost life.
    auto local = PlayerProgressData::New("player-1", "7900", "Ира");
    local->WithBalance(40)->WithLives(3)->WithLastOpenedLevelId("1-1")->WithLevelsProgress(Levels({Level("1-1", 1, 3)}));
    WriteLocalFile("player-1", local);
    StoreFlag("NeedSyncplayer-1", 1);
    StoreFlag("FirstLoginplayer-1", 1);

    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(backEnd, "player-1", device);
    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful);
    EXPECT_EQ(record->LastOpenedLevelId, "1-3");
    // Balance, lives and levels stay the file's: 3 lives although the back end has 1, and a best
    // of 3 on 1-1 although it has 9. The level list does not gain the back end's 1-2 either.
    EXPECT_EQ(record->Balance, 40);
    EXPECT_EQ(record->Lives, 3);
    ASSERT_EQ(record->LevelsProgressData->size(), 1u);
    EXPECT_EQ(record->LevelsProgressData->front()->MaxCollectedCoinsAmount, 3);
    EXPECT_EQ(record->LastLifeSpentAt, lost);
    EXPECT_EQ(record->UserId, "player-1");
    EXPECT_EQ(record->UserName, "Игрок") << "the back end's name";
    EXPECT_EQ(record->UserPhoneDigits, "") << "the back end's phone, empty but not null";
    EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 0) << "what the device played is on the back end now";
    EXPECT_FALSE(AnyReport(log));
    EXPECT_EQ(LocalFile("player-1")->LastOpenedLevelId, "1-1") << "the merge is not saved by the load";
    // The newly opened level was sent, so the back end moved from 1-2 to 1-3 while the file still
    // says 1-1.
    EXPECT_EQ(Wait(backEnd->GetUserProfile())->LastOpenedLevelId, "1-3");
}

TEST_F(HybridSaveLoadServiceTest, ASyncWithNoPlayedLevelOnTheBackEndKeepsTheFilesRecord)
{
    DevServerProcess server;
    auto local = PlayerProgressData::New("player-1", "7900", "Ира");
    // The back end has no level of this player, so there is no furthest one to go on from, and 1-3
    // must survive from the file.
    local->WithLastOpenedLevelId("1-3")->WithLevelsProgress(Levels({Level("1-2", 1, 3)}));
    WriteLocalFile("player-1", local);
    StoreFlag("NeedSyncplayer-1", 1);

    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(Provider(server.BaseUrl(), server.TokenFor("player-1")), "player-1", device);
    LogCapture log;
    const auto record = Wait(store->LoadProgress());
    EXPECT_EQ(store->GetLoadStatus(), LoadStatus::Successful);
    EXPECT_EQ(record->LastOpenedLevelId, "1-3");
    EXPECT_EQ(record->UserName, "Ира");
    EXPECT_EQ(record->UserPhoneDigits, "7900");
    EXPECT_FALSE(record->LastLifeSpentAt);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"No level to open after the back end's furthest played level: the local progress is kept as it is"});
    EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 0) << "the file's level went to the back end";
    // Asked through a new provider, the back end shows the file's 1-2, so keeping the local record
    // does not stop its level from being sent.
    const auto levels = Wait(Provider(server.BaseUrl(), server.TokenFor("player-1"))->GetLevelsList());
    ASSERT_EQ(levels->Levels->size(), 1u);
    EXPECT_EQ(levels->Levels->front()->InGameId, "1-2");
}

TEST_F(HybridSaveLoadServiceTest, ASaveFinishesAfterItsOwnerLetGoOfTheStore)
{
    // The level scene that started the save may be gone before the back end answers.
    DevServerProcess server({"--fault-delay-ms", "200"});
    auto backEnd = Provider(server.BaseUrl(), server.TokenFor("player-1"));
    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(backEnd, "player-1", device);
    cache->SetCurrentLevelId("1-1");
    auto saving = store->SaveProgress(Played());
    // This drops the test's own reference while the delayed save is still running. The task has to
    // keep what it needs of the store alive by itself; device, cache and backEnd stay in scope
    // until the test ends.
    store.reset();
    Wait(saving);
    EXPECT_EQ(StoredFlag("FirstLoginplayer-1"), 1);
    EXPECT_EQ(LocalFile("player-1")->Balance, 40);
    EXPECT_EQ(Wait(backEnd->GetLevelsList())->Levels->size(), 1u);
}

// Offline, a save whose file could not be written ends after the next save was made and wrote
// its file: the file holds play the back end lacks, so the flag that sends it there stays set.
TEST_F(HybridSaveLoadServiceTest, AFailedWriteEndingAfterTheNextSaveLeavesItsFlagSet)
{
    dataFolder = folder.Path() / "missing";
    platform::Preferences device(PreferencesFile());
    auto store = Hybrid(Provider(UnreachableBackEnd, "token"), "player-1", device);
    cache->SetCurrentLevelId("1-1");
    LogCapture log;
    // Not waited for here, so that its ending stays queued in the dispatcher and can run after the
    // second save has started.
    auto first = store->SaveProgress(Played());
    // The first write fails on its own thread; its ending waits on the main thread. The folder
    // comes only after the failure, however long the write's thread took to get to it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls without running the queued work. The limit of 20 seconds turns a write that never ends
    // into a failed test rather than a hang.
    while (!dispatcher.HasPendingWork() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(dispatcher.HasPendingWork()) << "the first write never ended";
    // Pending work beside an unfinished task is the state this test needs: the write has failed,
    // but the save has not yet acted on it.
    ASSERT_FALSE(first.IsCompleted());
    std::filesystem::create_directory(dataFolder);
    auto newer = Played();
    newer->WithBalance(55);
    auto second = store->SaveProgress(newer);
    // Waiting for the second save runs the dispatcher, and with it the first save's queued ending.
    Wait(second);
    ASSERT_TRUE(first.IsCompleted());
    // The first save's late failure must not replace the newer save's status either.
    EXPECT_EQ(store->GetSaveStatus(), SaveStatus::Successful);
    const auto file = LocalFile("player-1");
    EXPECT_EQ(file->Balance, 55);
    EXPECT_EQ(StoredFlag("NeedSyncplayer-1"), 1) << "the file's play must reach the back end at the next start";
}
