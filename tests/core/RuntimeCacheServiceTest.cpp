/*
 * Builds a RuntimeCacheService from a player record and checks which of its values come from that
 * record at construction and which start empty. The second test then swaps the record and shows
 * that the values seeded at construction stay as they were.
 */
#include <gtest/gtest.h>

#include "core/Services/RuntimeCacheService.h"

using namespace Source::Scripts;
using Services::GameMode;
using Services::RuntimeCacheService;

TEST(RuntimeCacheServiceTest, ConstructionSeedsFromTheRecordAndLeavesTheRestEmpty)
{
    auto progress = Progress::PlayerProgressData::New("u1", "", "")->WithLastOpenedLevelId("1-3");
    RuntimeCacheService cache(progress, GameMode::Default);
    EXPECT_EQ(cache.PlayerProgress(), progress);
    EXPECT_EQ(cache.CompletedStagesIds(), progress->CompletedStagesIds) << "the record's own array, not a copy";
    EXPECT_EQ(cache.LastOpenedLevelId(), "1-3");
    EXPECT_EQ(cache.GameMode(), GameMode::Default);
    EXPECT_FALSE(cache.CurrentLevelId());
    EXPECT_FALSE(cache.CurrentStageId());
    EXPECT_EQ(cache.CollectedLivesBoxesIds(), nullptr);
    EXPECT_EQ(cache.CollectedCoinsBoxesIds(), nullptr);
    EXPECT_EQ(cache.MainSceneData(), nullptr);
}

TEST(RuntimeCacheServiceTest, ANewRecordDoesNotReseedTheCompletedStages)
{
    auto first = Progress::PlayerProgressData::New("u1", "", "");
    // The null array makes the seed recognisable: a cache that filled in a list of its own would
    // fail the first check.
    first->CompletedStagesIds = nullptr;
    RuntimeCacheService cache(first, GameMode::Development);
    EXPECT_EQ(cache.CompletedStagesIds(), nullptr);

    auto rewarded = MakeArray<std::string>({"stage-1"});
    cache.SetCompletedStagesIds(rewarded);
    cache.SetPlayerProgress(Progress::PlayerProgressData::New("u1", "", "")->WithLastOpenedLevelId("2-1"));
    EXPECT_EQ(cache.CompletedStagesIds(), rewarded);
    // Still empty, because the first record had no last opened level; the "2-1" of the new record
    // is not taken over.
    EXPECT_FALSE(cache.LastOpenedLevelId());
}
