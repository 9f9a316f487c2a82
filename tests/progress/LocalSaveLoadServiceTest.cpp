/*
 * Checks the store that keeps one player's record as a JSON file: the exact bytes it writes, what
 * it accepts when reading, and what is left on disk when a write fails. A store is built from a
 * file name and a folder, and its saves and loads are tasks that the fixture waits for with its
 * dispatcher. The outcome lies in the store's status getters, so they are read after the wait; a
 * load hands back a record even when it fails. Tests of unusual input write the file directly and
 * bypass the save.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/DateTime.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "progress/LocalSaveLoadService.h"
#include "support/AwaitTask.h"
#include "support/TempFolder.h"

using namespace Source::Scripts;
using Progress::LevelProgressData;
using Progress::LoadStatus;
using Progress::LocalSaveLoadService;
using Progress::PlayerProgressData;
using Progress::SaveStatus;
using Progress::StageSettings;
using platform::DateTime;
using platform::DateTimeKind;

namespace {

class LocalSaveLoadServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<PlayerProgressData> Load(LocalSaveLoadService& store) { return Morvane::Tests::Await(store.LoadProgress(), dispatcher); }
    void Save(LocalSaveLoadService& store, std::shared_ptr<PlayerProgressData> record)
    {
        Morvane::Tests::Await(store.SaveProgress(std::move(record)), dispatcher);
    }

    std::string FileText(const std::string& name) const
    {
        // Read as raw bytes, so a byte-order mark or a changed line end would show in a
        // comparison. A file that cannot be opened gives an empty string.
        std::ifstream file(folder.Path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::string& name, const std::string& text) const
    {
        // The temporary stream truncates an older file and closes at the end of the statement, so
        // a load that follows sees the whole text.
        std::ofstream(folder.Path() / name, std::ios::binary) << text;
    }

    static std::shared_ptr<PlayerProgressData> Played()
    {
        // Each call builds a new record, so a loaded one is compared with a fresh copy and not
        // with the object that was saved. Some optional fields, such as the level's lives boxes
        // and the promo code's link, stay unset so that they show up as null in the file.
        auto record = PlayerProgressData::New("user-1", "7900", "Ира");
        record->WithBalance(120)->WithLives(2)->WithLastLifeSpentAt(DateTime::FromParts(2024, 5, 1, 10, 20, 30, DateTimeKind::Utc, 1'234'567));
        auto level = LevelProgressData::New("1-1", "stage-1");
        level->WithCoinsCollected(7)->WithAttemptsUsed(2);
        level->CollectedCoinsBoxesIds = MakeArray<std::string>({"box-1"});
        level->IsPassed = true;
        record->WithLevelsProgress(MakeArray<std::shared_ptr<LevelProgressData>>({level}));
        auto stage = std::make_shared<StageSettings>();
        stage->StageId = "stage-1";
        stage->PromoCode = std::make_shared<Menu::Data::PromoCodeData>();
        stage->PromoCode->Id = "p1";
        stage->PromoCode->Value = "MORVANE-10";
        stage->PromoCode->ExpireDate = DateTime::FromParts(2025, 1, 31, 0, 0, 0, DateTimeKind::Utc);
        record->WithStagesSettings(MakeArray<std::shared_ptr<StageSettings>>({stage}));
        record->WithLastOpenedLevelId("1-2")->WithCompletedStages(MakeArray<std::string>({"stage-0"}));
        return record;
    }

    platform::MainThreadDispatcher dispatcher;
    Morvane::Tests::TempFolder folder;
};

} // namespace

TEST_F(LocalSaveLoadServiceTest, AFirstStartFailsToLoadAndGivesThePlaceholder)
{
    LocalSaveLoadService store("PlayerDatauser-1", folder.Path());
    EXPECT_EQ(store.GetLoadStatus(), LoadStatus::NotLoaded);
    EXPECT_EQ(store.GetSaveStatus(), SaveStatus::NotSaved);
    const auto record = Load(store);
    EXPECT_EQ(store.GetLoadStatus(), LoadStatus::Failed);
    EXPECT_EQ(record->UserId, "0000");
    EXPECT_EQ(record->UserPhoneDigits, "0000");
    EXPECT_EQ(record->UserName, std::nullopt);
    EXPECT_EQ(record->Balance, 0);
    EXPECT_EQ(record->Lives, 3);
    // The array is empty but not null, so code that goes on from the placeholder can read the
    // levels straight away.
    ASSERT_TRUE(record->LevelsProgressData);
    EXPECT_TRUE(record->LevelsProgressData->empty());
}

// The file is the record's fields by name and in order, nulls written, compact, no byte-order
// mark; the promo code's picture is written as null.
TEST_F(LocalSaveLoadServiceTest, TheFileHoldsEveryFieldInOrderAndReadsBackTheSame)
{
    LocalSaveLoadService store("PlayerDatauser-1", folder.Path());
    Save(store, Played());
    EXPECT_EQ(store.GetSaveStatus(), SaveStatus::Successful);
    // The last argument of the time in Played() counts ten-millionths of a second: 1'234'567 is
    // written as .1234567, while the promo code's whole second gets no fraction. The pass percent
    // of 0.8 and the reward of 100 were not set there and are defaults.
    EXPECT_EQ(FileText("PlayerDatauser-1"),
        R"({"UserId":"user-1","UserPhoneDigits":"7900","UserName":"Ира","Balance":120,"Lives":2,)"
        R"("LastLifeSpentAt":"2024-05-01T10:20:30.1234567Z","StagesSettings":[{"StageId":"stage-1","PassPercent":0.8,)"
        R"("RewardAmount":100,"IsPassed":false,"PromoCode":{"Id":"p1","Value":"MORVANE-10","ExpireDate":"2025-01-31T00:00:00Z",)"
        R"("ExternalLink":null,"Description":null,"Image":null}}],"LastOpenedLevelId":"1-2","LevelsProgressData":[{"LevelId":"1-1",)"
        R"("StageId":"stage-1","MaxCollectedCoinsAmount":7,"Attempts":2,"CollectedLivesBoxesIds":null,"CollectedCoinsBoxesIds":["box-1"],)"
        R"("IsPassed":true}],"CompletedStagesIds":["stage-0"],"CollectedPromoCodes":[]})");

    const auto loaded = Load(store);
    EXPECT_EQ(store.GetLoadStatus(), LoadStatus::Successful);
    EXPECT_EQ(loaded->ToString(), Played()->ToString());
    EXPECT_EQ(loaded->LastLifeSpentAt->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(*loaded->LastLifeSpentAt, *Played()->LastLifeSpentAt);
}

TEST_F(LocalSaveLoadServiceTest, AbsentValuesAndNullArraysAreWrittenAsNullAndComeBackSo)
{
    LocalSaveLoadService store("PlayerDatau", folder.Path());
    // Create leaves arrays null that New makes empty: the promo codes are null here and [] in the
    // test above, though neither test sets them.
    auto record = PlayerProgressData::Create();
    auto level = LevelProgressData::Create();
    record->WithLevelsProgress(MakeArray<std::shared_ptr<LevelProgressData>>({level}));
    Save(store, record);
    EXPECT_EQ(FileText("PlayerDatau"),
        R"({"UserId":null,"UserPhoneDigits":null,"UserName":null,"Balance":null,"Lives":null,"LastLifeSpentAt":null,)"
        R"("StagesSettings":null,"LastOpenedLevelId":null,"LevelsProgressData":[{"LevelId":null,"StageId":null,)"
        R"("MaxCollectedCoinsAmount":null,"Attempts":null,"CollectedLivesBoxesIds":null,"CollectedCoinsBoxesIds":null,)"
        R"("IsPassed":null}],"CompletedStagesIds":null,"CollectedPromoCodes":null})");
    const auto loaded = Load(store);
    EXPECT_EQ(loaded->UserId, std::nullopt);
    EXPECT_EQ(loaded->Balance, std::nullopt);
    EXPECT_EQ(loaded->StagesSettings, nullptr);
    EXPECT_EQ(loaded->CompletedStagesIds, nullptr);
    ASSERT_EQ(loaded->LevelsProgressData->size(), 1u);
    EXPECT_EQ(loaded->LevelsProgressData->front()->CollectedLivesBoxesIds, nullptr);
    EXPECT_EQ(loaded->LevelsProgressData->front()->IsPassed, std::nullopt);
}

// Unknown properties are skipped, names match whatever their case, and a property that is not
// there leaves its field as constructed (stage settings default to 80 % and 100 coins).
TEST_F(LocalSaveLoadServiceTest, ExtraPropertiesAreIgnoredAndMissingOnesKeepTheirDefaults)
{
    // The unknown Future holds an object with an array in it, so the reader has to skip a nested
    // value whole to reach StagesSettings after it.
    WriteFile("PlayerDatau", R"({"userid":"u","Balance":5,"Future":{"x":[1,2]},"StagesSettings":[{"StageId":"s"}]})");
    LocalSaveLoadService store("PlayerDatau", folder.Path());
    const auto loaded = Load(store);
    ASSERT_EQ(store.GetLoadStatus(), LoadStatus::Successful);
    EXPECT_EQ(loaded->UserId, "u");
    EXPECT_EQ(loaded->Balance, 5);
    EXPECT_EQ(loaded->Lives, std::nullopt);
    EXPECT_EQ(loaded->LevelsProgressData, nullptr);
    ASSERT_EQ(loaded->StagesSettings->size(), 1u);
    EXPECT_FLOAT_EQ(loaded->StagesSettings->front()->PassPercent, 0.8f);
    EXPECT_EQ(loaded->StagesSettings->front()->RewardAmount, 100);
}

// Whatever is in the file, a load that cannot make a record of it fails with the placeholder.
TEST_F(LocalSaveLoadServiceTest, FilesThatHoldNoRecordLoadAsFailedWithThePlaceholder)
{
    // Some of these are valid JSON with a wrong value: 2147483648 is one more than a signed 32-bit
    // integer holds, and 1.5 is no integer. The null Lives beside 1.5 is allowed, so that file
    // fails on its balance alone. A stage's IsPassed may not be null, whereas a level's may, as
    // the test of absent values shows.
    for (const char* text : {"null", "", "   ", "[1,2]", "{", "\"text\"", R"({"Balance":"many"})", R"({"Lives":null,"Balance":1.5})",
             R"({"Balance":2147483648})", R"({"LastLifeSpentAt":"2024-99-99T99:99:99Z"})", R"({"StagesSettings":[{"IsPassed":null}]})",
             R"({"LevelsProgressData":{"LevelId":"1-1"}})", R"({"CompletedStagesIds":[1]})"}) {
        WriteFile("PlayerDatau", text);
        LocalSaveLoadService store("PlayerDatau", folder.Path());
        const auto loaded = Load(store);
        EXPECT_EQ(store.GetLoadStatus(), LoadStatus::Failed) << text;
        EXPECT_EQ(loaded->UserId, "0000") << text;
    }
    WriteFile("PlayerDatau", "\xEF\xBB\xBF{\"UserId\":\"u\"}");
    LocalSaveLoadService store("PlayerDatau", folder.Path());
    EXPECT_EQ(Load(store)->UserId, "u") << "a byte-order mark in front of UTF-8 is read past";
}

TEST_F(LocalSaveLoadServiceTest, TwoUsersOnOneDeviceHaveTwoFiles)
{
    LocalSaveLoadService first("PlayerDataanna", folder.Path());
    LocalSaveLoadService second("PlayerDataboris", folder.Path());
    // Both saves come before either load, so if the stores shared a file, both loads would give 2.
    Save(first, PlayerProgressData::New("anna", "1", std::nullopt)->WithBalance(1));
    Save(second, PlayerProgressData::New("boris", "2", std::nullopt)->WithBalance(2));
    EXPECT_EQ(Load(first)->Balance, 1);
    EXPECT_EQ(Load(second)->Balance, 2);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "PlayerDataanna"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "PlayerDataboris"));
}

// A user id is any text the token carries: it must never lead the file out of the data folder
// or onto another user's file.
TEST_F(LocalSaveLoadServiceTest, AUserIdOfAnyTextKeepsTheFileInsideTheDataFolder)
{
    const std::string ids[] = {"../x", "/etc/passwd", "a/../../b", "..", "%2E%2E", std::string("nul\0l", 5), "тест"};
    for (const std::string& id : ids) {
        LocalSaveLoadService store("PlayerData" + id, folder.Path());
        EXPECT_EQ(store.FilePath().parent_path(), folder.Path()) << id;
        Save(store, PlayerProgressData::New(id, "1", std::nullopt));
        EXPECT_EQ(store.GetSaveStatus(), SaveStatus::Successful) << id;
        EXPECT_EQ(Load(store)->UserId, id) << id;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "x"));
    // An id that already looks escaped must not meet the id it would decode to, or two users would
    // share one file.
    EXPECT_NE(LocalSaveLoadService("PlayerData%2E%2E", folder.Path()).FilePath(), LocalSaveLoadService("PlayerData..", folder.Path()).FilePath());
}

// A save that fails part-way (the disk refuses more bytes) says so and leaves the previous
// progress whole, with no stray file beside it.
TEST_F(LocalSaveLoadServiceTest, AFailedSaveLeavesThePreviousFileLoadable)
{
    LocalSaveLoadService store("PlayerDatau", folder.Path());
    Save(store, PlayerProgressData::New("u", "1", std::nullopt)->WithBalance(7));
    ASSERT_EQ(store.GetSaveStatus(), SaveStatus::Successful);

    auto big = Played();
    // The name alone is far longer than the 4096-byte limit set below, so the write is cut off
    // part-way.
    big->UserName = std::string(100'000, 'x');
    {
        // A file-size limit makes the write fail after its first bytes, as a full disk would.
        struct rlimit previous {};
        getrlimit(RLIMIT_FSIZE, &previous);
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write returns an error that the store can handle.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = previous;
        // Lowering the soft limit and leaving the hard one lets an unprivileged process raise it
        // again afterwards. The limit holds for the whole process, so it is put back as soon as
        // the save has ended.
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        Save(store, big);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_EQ(store.GetSaveStatus(), SaveStatus::Failed);
    EXPECT_EQ(Load(store)->Balance, 7);
    // The one entry is the old file itself; a half-written temporary left behind would make it
    // two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);

    if (geteuid() != 0) { // the owner of every file writes into a read-only folder anyway
        // The folder can still be read, so the load works, but nothing can be created or renamed
        // in it. The old file itself remains writable, so the expected failure shows that a save
        // does not simply write over it in place.
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        Save(store, big);
        EXPECT_EQ(store.GetSaveStatus(), SaveStatus::Failed);
        EXPECT_EQ(Load(store)->Balance, 7);
    }
}
