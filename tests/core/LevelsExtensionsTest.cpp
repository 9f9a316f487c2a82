/*
 * Checks the order of play that LevelsExtensions derives from the stage records: neighbours, first
 * and last, lookup by id, and the furthest level reached. The records are built in memory and put
 * in a store without files. LevelsExtensions is static, so the fixture sets its content anew for
 * each test, and a test that needs other stages calls UseContent again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Levels/LevelsExtensions.h"

using namespace Source::Scripts;
using Main::Levels::LevelsExtensions;

namespace {

// Stages A (levels a1 a2 a3) and B (levels b1 b2).
class LevelsExtensionsTest : public ::testing::Test {
protected:
    LevelsExtensionsTest()
    {
        auto store = std::make_shared<platform::ResourceStore>();
        store->AddRecord("Configs/Stages/1-A", Stage("A", {"a1", "a2", "a3"}));
        store->AddRecord("Configs/Stages/2-B", Stage("B", {"b1", "b2"}));
        LevelsExtensions::UseContent(store);
    }

    // Builds a stage whose levels keep the order of the ids given. It relies on a new StageData
    // already holding an empty level list, since it only appends.
    static std::shared_ptr<Configs::StageData> Stage(std::string id, std::vector<std::string> levelIds)
    {
        auto stage = std::make_shared<Configs::StageData>();
        stage->Id = std::move(id);
        for (auto& levelId : levelIds) {
            auto level = std::make_shared<Configs::LevelData>();
            level->Id = std::move(levelId);
            stage->LevelData->push_back(level);
        }
        return stage;
    }

    // Works for both stage and level pointers. A missing record becomes the text "<null>", so the
    // tables below can list it like any other id.
    static OptionalString IdOf(const auto& record) { return record ? record->Id : OptionalString("<null>"); }
};

} // namespace

TEST_F(LevelsExtensionsTest, NextLevelCrossesIntoTheNextStageButNeverWrapsAround)
{
    // Covers a step within a stage (a1 to a2), a step over the border (a3 to b1), the end of the
    // game (b2), an unknown id and no id at all. The last three all give no level.
    const std::vector<std::pair<OptionalString, OptionalString>> cases{
        {"a1", "a2"}, {"a3", "b1"}, {"b1", "b2"}, {"b2", "<null>"}, {"zz", "<null>"}, {std::nullopt, "<null>"}};
    for (const auto& [current, next] : cases)
        EXPECT_EQ(IdOf(LevelsExtensions::GetNextLevel(current)), next) << current.value_or("null");
}

TEST_F(LevelsExtensionsTest, StagesWrapAroundButHaveNoNeighbourPastTheEnds)
{
    EXPECT_EQ(IdOf(LevelsExtensions::GetFirstStage()), "A");
    EXPECT_EQ(IdOf(LevelsExtensions::GetLastStage()), "B");
    EXPECT_EQ(IdOf(LevelsExtensions::GetNextStage("A")), "B");
    // The getters wrap around while the Has checks do not: after B comes A, yet HasNextStage("B")
    // is false. A caller that must stop at the last stage has to ask HasNextStage, as the getter
    // returns null only for an unknown id.
    EXPECT_EQ(IdOf(LevelsExtensions::GetNextStage("B")), "A");
    EXPECT_EQ(IdOf(LevelsExtensions::GetPreviousStage("A")), "B");
    EXPECT_EQ(IdOf(LevelsExtensions::GetPreviousStage("B")), "A");
    EXPECT_EQ(IdOf(LevelsExtensions::GetNextStage("C")), "<null>");
    EXPECT_EQ(IdOf(LevelsExtensions::GetPreviousStage("C")), "<null>");
    EXPECT_TRUE(LevelsExtensions::HasNextStage("A"));
    EXPECT_FALSE(LevelsExtensions::HasNextStage("B"));
    EXPECT_FALSE(LevelsExtensions::HasNextStage("C"));
    EXPECT_FALSE(LevelsExtensions::HasPreviousStage("A"));
    EXPECT_TRUE(LevelsExtensions::HasPreviousStage("B"));
    EXPECT_EQ(IdOf(LevelsExtensions::GetStageById("a")), "<null>") << "ids compare case-sensitively";
}

TEST_F(LevelsExtensionsTest, LevelsKnowTheirStageAndWhetherTheyOpenOrCloseIt)
{
    EXPECT_EQ(IdOf(LevelsExtensions::GetStageByLevelId("b2")), "B");
    EXPECT_EQ(IdOf(LevelsExtensions::GetStageByLevelId("zz")), "<null>");
    EXPECT_EQ(IdOf(LevelsExtensions::GetLeveById("a2")), "a2");
    // Stage B has just two levels, so b1 opens it without closing it. Level a2 in the middle of A
    // does not open its stage.
    EXPECT_TRUE(LevelsExtensions::IsFirstLevelOnStage("b1"));
    EXPECT_FALSE(LevelsExtensions::IsLastLevelOnStage("b1"));
    EXPECT_TRUE(LevelsExtensions::IsLastLevelOnStage("a3"));
    EXPECT_FALSE(LevelsExtensions::IsFirstLevelOnStage("a2"));
}

TEST_F(LevelsExtensionsTest, LatestLevelIsTheFurthestInPlayOrderAndALaterIdWinsATie)
{
    // The play order is a1 a2 a3 b1 b2, so {"b2", "a1", "b1"} gives b2 wherever it stands in the
    // list. Null and unknown ids are passed over, and when nothing is left the result is an empty
    // string, not null.
    const std::vector<std::pair<std::vector<OptionalString>, std::string>> cases{
        {{"a3", "b1"}, "b1"},
        {{"b1", "a3"}, "b1"},
        {{"a2", std::nullopt}, "a2"},
        {{std::nullopt, "zz"}, ""},
        {{"a2", "a2"}, "a2"},
        {{}, ""},
        {{"b2", "a1", "b1"}, "b2"},
    };
    for (const auto& [ids, latest] : cases)
        EXPECT_EQ(LevelsExtensions::GetLatestLevel(ids), latest);
}

TEST_F(LevelsExtensionsTest, TheLevelBeforeAnEmptyStageHasNoNextLevel)
{
    auto store = std::make_shared<platform::ResourceStore>();
    store->AddRecord("Configs/Stages/1-A", Stage("A", {"a1"}));
    store->AddRecord("Configs/Stages/2-E", Stage("E", {}));
    store->AddRecord("Configs/Stages/3-B", Stage("B", {"b1"}));
    LevelsExtensions::UseContent(store);
    // Only the stage directly after A is looked at. E has no levels, so the answer is null even
    // though b1 follows in B; the search does not skip ahead.
    EXPECT_EQ(IdOf(LevelsExtensions::GetNextLevel("a1")), "<null>");
    EXPECT_FALSE(LevelsExtensions::IsFirstLevelOnStage(std::nullopt));
    // Looking a level up by its id is not stopped by the empty stage in between.
    EXPECT_EQ(IdOf(LevelsExtensions::GetStageByLevelId("b1")), "B");
}
