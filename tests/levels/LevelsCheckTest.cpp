#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/GameContent.h"
#include "support/TempFolder.h"
#include "tools/levels/LevelsCheck.h"

namespace Morvane::Tests {

// The shipped content with its first level's map swapped for one whose gap is wider than any
// jump: the map keeps every rule, so only the play finds the fault, and the check fails on it
// while every other level passes.
TEST(LevelsCheckTest, ALevelThatCannotBeWonFailsTheCheckAndTheTableSaysWhere)
{
    TempFolder content;
    std::filesystem::copy(GameContentDir(), content.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(std::filesystem::path(MORVANE_LEVEL_FIXTURES) / "gap-too-wide.tmj", content.Path() / "Levels" / "1-1.tmj",
        std::filesystem::copy_options::overwrite_existing);

    const auto levels = Levels::LevelsCheck::Run(content.Path());
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels) {
        SCOPED_TRACE(level.Id);
        EXPECT_TRUE(level.Problems.empty());
        EXPECT_TRUE(level.Played);
        EXPECT_EQ(level.Play.Won, level.Id != "1-1") << level.Play.Why;
    }
    EXPECT_NE(levels.front().Play.Why.find("an attempt was lost at x = 2"), std::string::npos) << levels.front().Play.Why;

    std::ostringstream table;
    EXPECT_FALSE(Levels::LevelsCheck::Print(levels, table));
    EXPECT_NE(table.str().find("1-1    stage-1  LOST"), std::string::npos) << table.str();
    EXPECT_NE(table.str().find("Level map 'Levels/1-1.tmj' was not won"), std::string::npos) << table.str();
}

} // namespace Morvane::Tests
