/*
 * Pins the behaviour of the player and level progress records: their text dumps, their chained
 * setters, their two ways of being made and their lookups, plus the date helper that picks the
 * latest of several optional times. The dumps are compared as whole strings, so a changed label,
 * tab or line break fails a test. New gives a record with starting values and empty arrays, while
 * Create gives a blank one with nothing present. Setters change the shared record they are called
 * on and return it, which is why the tests compare pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "progress/DateTimeUtils.h"
#include "progress/PlayerProgressData.h"

using namespace Source::Scripts;
using Progress::LevelProgressData;
using Progress::PlayerProgressData;
using Progress::StageSettings;
using platform::DateTime;
using platform::DateTimeKind;

TEST(ProgressRecordsTest, AFreshPlayerRecordDumpsZeroBalanceThreeLivesAndEmptyBlocks)
{
    const auto progress = PlayerProgressData::New("u1", "7900", "Ира");
    // The levels block and those after it end their placeholder without a line break, so the dump
    // reads "---CompletedStagesIds :" on one line; only the stages block puts a break after its
    // dashes.
    EXPECT_EQ(progress->ToString(),
        "Player data:\n"
        "UserId : u1\n"
        "UserPhoneDigits : 7900\n"
        "UserName : Ира\n"
        "Balance : 0\n"
        "Lives : 3\n"
        "LastLifeSpentAt : \n"
        "LastOpenedLevelId : \n"
        "StagesSettings :\n"
        "---\n"
        "LevelsProgressData :\n"
        "---"
        "CompletedStagesIds :\n"
        "---"
        "CollectedPromoCodes :\n"
        "---"
        "\n");
    // Arrays are empty, not absent.
    ASSERT_TRUE(progress->LevelsProgressData);
    // The array pointer is asserted first because this line dereferences it.
    EXPECT_TRUE(progress->LevelsProgressData->empty());
    EXPECT_FALSE(progress->LastLifeSpentAt);
}

TEST(ProgressRecordsTest, LevelDumpsListTheirBoxesOnePerLineOrAPlaceholder)
{
    const auto fresh = LevelProgressData::New("L1", "S1");
    // IsPassed prints as nothing because a new level has no value there yet, which is different
    // from false; coins and attempts start at a real 0.
    EXPECT_EQ(fresh->ToString(),
        "LevelId : L1\n"
        "StageId : S1\n"
        "MaxCollectedCoinsAmount : 0\n"
        "Attempts : 0\n"
        "IsPassed : \n"
        "CollectedCoinsBoxesIds : ---\n"
        "CollectedLivesBoxesIds : ---\n");

    // The returned pointer can be dropped, as the setters write into the record that fresh already
    // points to.
    fresh->WithCoinsBoxesCollected(MakeArray<std::string>({"c1", "c2"}))->WithPassed(true);
    // Each box id is followed by its own line break and the block adds one more, so c1 and c2
    // leave an empty line before the lives boxes.
    EXPECT_EQ(fresh->ToString(),
        "LevelId : L1\n"
        "StageId : S1\n"
        "MaxCollectedCoinsAmount : 0\n"
        "Attempts : 0\n"
        "IsPassed : True\n"
        "CollectedCoinsBoxesIds : c1\n"
        "c2\n"
        "\n"
        "CollectedLivesBoxesIds : ---\n");
}

TEST(ProgressRecordsTest, AFullPlayerRecordDumpsEveryBlockInItsFormat)
{
    // One promo object goes into both the stage and the collected list, so the same promo text
    // must appear twice in the dump.
    auto promo = std::make_shared<Menu::Data::PromoCodeData>();
    promo->Id = "p1";
    promo->Value = "MORV-10";
    promo->ExpireDate = DateTime::FromParts(2027, 1, 31, 23, 59, 0, DateTimeKind::Utc);
    promo->ExternalLink = "https://example.org/p1";
    promo->Description = "Скидка";
    auto stage = std::make_shared<StageSettings>();
    stage->StageId = "stage-1";
    stage->IsPassed = true;
    stage->PromoCode = promo;

    // The phone is absent here rather than an empty string, and the dump must still print its
    // label with nothing after it.
    const auto progress = PlayerProgressData::New("u1", std::nullopt, "Ира")
                              ->WithLastLifeSpentAt(DateTime::FromParts(2026, 12, 1, 8, 5, 0, DateTimeKind::Utc))
                              ->WithLastOpenedLevelId("1-2")
                              ->WithStagesSettings(MakeArray<std::shared_ptr<StageSettings>>({stage}))
                              ->WithLevelsProgress(MakeArray<std::shared_ptr<LevelProgressData>>({LevelProgressData::New("1-1", "stage-1")}))
                              ->WithCompletedStages(MakeArray<std::string>({"stage-1"}))
                              ->WithCollectedPromoCodes(MakeArray<std::shared_ptr<Menu::Data::PromoCodeData>>({promo}));
    // Dates print month first with a 24-hour clock: 31 January 2027 at 23:59 becomes 01/31/2027
    // 23:59:00.
    const std::string promoDump =
        "Id : p1\nValue : MORV-10\nExpireDate : 01/31/2027 23:59:00\nExternalLink : https://example.org/p1\nDescription : Скидка\n";
    // PassPercent 0.8 and RewardAmount 100 were never set above, so they are the defaults of
    // StageSettings. A nested promo or level dump gets a tab before its first line only; its other
    // lines start at the margin.
    EXPECT_EQ(progress->ToString(),
        "Player data:\nUserId : u1\nUserPhoneDigits : \nUserName : Ира\nBalance : 0\nLives : 3\n"
        "LastLifeSpentAt : 12/01/2026 08:05:00\nLastOpenedLevelId : 1-2\nStagesSettings :\n"
        "\tStageId : stage-1\n\tIsPassed : True\n\tPassPercent : 0.8\n\tRewardAmount : 100\n\tPromoCode : "
            + promoDump + "\n"
        "\nLevelsProgressData :\n\t" + LevelProgressData::New("1-1", "stage-1")->ToString() + "\n"
        "CompletedStagesIds :\n\tstage-1\n"
        "CollectedPromoCodes :\n\t" + promoDump + "\n"
        "\n");
}

TEST(ProgressRecordsTest, SettersWriteTheRecordItselfAndKeepTheArrayGiven)
{
    const auto progress = PlayerProgressData::New("u1", "", "");
    const auto stages = MakeArray<std::string>({"stage-1"});
    // Comparing shared pointers compares addresses, so this passes only if the setter returns the
    // same record and not an equal copy.
    EXPECT_EQ(progress->WithBalance(5), progress);
    EXPECT_EQ(progress->Balance, 5);
    // The record keeps the very array it was given, so a later change to that array through either
    // pointer shows in both.
    EXPECT_EQ(progress->WithCompletedStages(stages)->CompletedStagesIds, stages);
    EXPECT_EQ(progress->WithLastLifeSpentAt(std::nullopt)->LastLifeSpentAt, std::nullopt);

    const auto level = LevelProgressData::New("1-1", "stage-1");
    EXPECT_EQ(level->WithAttemptsUsed(2)->WithCoinsCollected(7), level);
    EXPECT_EQ(level->Attempts, 2);
    EXPECT_EQ(level->MaxCollectedCoinsAmount, 7);
}

TEST(ProgressRecordsTest, RecordsExistOnlyAsSharedObjectsSoEverySetterCanHandThemBack)
{
    // A record standing alone (made directly, or copied out of a shared one) would have no
    // owner for its setters to share.
    EXPECT_FALSE(std::is_default_constructible_v<PlayerProgressData>);
    EXPECT_FALSE(std::is_copy_constructible_v<PlayerProgressData>);
    EXPECT_FALSE(std::is_move_constructible_v<PlayerProgressData>);
    EXPECT_FALSE(std::is_default_constructible_v<LevelProgressData>);
    EXPECT_FALSE(std::is_copy_constructible_v<LevelProgressData>);
    EXPECT_FALSE(std::is_move_constructible_v<LevelProgressData>);

    // The blank records that readers of saved progress fill: nothing present, arrays absent.
    const auto progress = PlayerProgressData::Create();
    // These tests ask whether a value is present, not whether it is zero: a Balance holding 0
    // would count as present and fail here.
    EXPECT_FALSE(progress->UserId || progress->Balance || progress->Lives || progress->LastLifeSpentAt);
    EXPECT_FALSE(progress->StagesSettings || progress->LevelsProgressData || progress->CompletedStagesIds
        || progress->CollectedPromoCodes);
    // Chaining must work on a blank record too, since whoever fills one starts from Create.
    EXPECT_EQ(progress->WithLives(2)->WithBalance(7)->WithUserName("Ира"), progress);
    EXPECT_EQ(progress->Lives, 2);

    const auto level = LevelProgressData::Create();
    // IsPassed is optional as well, so even a stored false would fail this check.
    EXPECT_FALSE(level->LevelId || level->MaxCollectedCoinsAmount || level->Attempts || level->IsPassed);
    EXPECT_FALSE(level->CollectedLivesBoxesIds || level->CollectedCoinsBoxesIds);
    EXPECT_EQ(level->WithPassed(true)->WithAttemptsUsed(1), level);
    EXPECT_EQ(level->IsPassed, true);
}

TEST(ProgressRecordsTest, LookupsFindTheFirstMatchOrAnswerSafely)
{
    const auto progress = PlayerProgressData::New("u1", "", "");
    // The two entries have equal contents, so only their addresses can show which one the lookup
    // returned.
    auto first = LevelProgressData::New("1-1", "stage-1");
    auto duplicate = LevelProgressData::New("1-1", "stage-1");
    progress->WithLevelsProgress(MakeArray<std::shared_ptr<LevelProgressData>>({first, duplicate}));
    EXPECT_EQ(progress->GetLevelProgressById("1-1"), first);
    EXPECT_EQ(progress->GetLevelProgressById("1-2"), nullptr);
    // With no array at all the lookup must answer null, just as it does for an id that is not
    // found.
    progress->LevelsProgressData = nullptr;
    EXPECT_EQ(progress->GetLevelProgressById("1-1"), nullptr);

    // Unlike the level lookup, an unknown stage gives a default object instead of null. Its
    // StageId is empty, not the "stage-9" asked for, so a caller can't take the id from the
    // result.
    const auto settings = progress->GetStageSettingsById("stage-9");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->StageId, "");
    EXPECT_FLOAT_EQ(settings->PassPercent, 0.8f);
    EXPECT_EQ(settings->RewardAmount, 100);
    EXPECT_FALSE(settings->IsPassed);
    EXPECT_TRUE(progress->StagesSettings->empty()) << "the default is not added to the record";
    // A missing array gives a default object too, so the result can be used without a null check.
    progress->StagesSettings = nullptr;
    EXPECT_TRUE(progress->GetStageSettingsById("stage-1"));
}

TEST(ProgressRecordsTest, LatestDateTimeIsTheGreatestPresentInstantFirstAmongEquals)
{
    const DateTime nine = DateTime::FromParts(2026, 5, 1, 9, 0, 0, DateTimeKind::Utc);
    const DateTime ten = DateTime::FromParts(2026, 5, 1, 10, 0, 0, DateTimeKind::Utc);
    using Constants::DateTimeUtils;
    // Absent entries are skipped wherever they stand, and ten wins over the nine that follows it,
    // so the last entry present is not simply taken.
    EXPECT_EQ(DateTimeUtils::GetLatestDateTime({std::nullopt, ten, std::nullopt, nine}), ten);
    EXPECT_EQ(DateTimeUtils::GetLatestDateTime({std::nullopt, std::nullopt}), std::nullopt);
    // An empty list gives no date, the same answer as a list in which every entry is absent.
    EXPECT_EQ(DateTimeUtils::GetLatestDateTime({}), std::nullopt);

    // The same instant written in two kinds: the first stays.
    const DateTime tenAsLocal = ten.ToLocalTime();
    // Both entries are 10:00 UTC, one of them expressed as local time. A later entry replaces the
    // current choice only if it is strictly later, so the local one, listed first, stays.
    const auto latest = DateTimeUtils::GetLatestDateTime({tenAsLocal, ten});
    ASSERT_TRUE(latest);
    // The instants are equal, so the kind is what shows which entry was returned.
    EXPECT_EQ(latest->Kind(), DateTimeKind::Local);
}
