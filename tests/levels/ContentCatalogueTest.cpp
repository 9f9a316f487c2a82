#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Configs/LevelData.h"
#include "core/Configs/StageData.h"
#include "core/Levels/LevelsExtensions.h"
#include "platform/Json.h"
#include "support/GameContent.h"

namespace Morvane::Tests {

using Source::Scripts::Main::Levels::LevelsExtensions;

namespace {

platform::Json Seed()
{
    std::ifstream file(std::filesystem::path(MORVANE_SOURCE_CONTENT_DIR).parent_path() / "tools" / "devserver" / "seed" / "seed.json");
    const std::string text(std::istreambuf_iterator<char>(file), {});
    auto json = platform::Json::Parse(text);
    EXPECT_TRUE(json) << "the seed is JSON";
    return json ? *json : platform::Json();
}

class ContentCatalogueTest : public ::testing::Test {
protected:
    ContentCatalogueTest() { LevelsExtensions::UseContent(GameContent()); }
    ~ContentCatalogueTest() override { LevelsExtensions::UseContent(nullptr); }
};

} // namespace

// The reference back end knows the stages and levels the game ships, in the game's order, and
// has a promo code for each stage; the first stage is long enough that its code never lies in
// its first three levels.
TEST_F(ContentCatalogueTest, TheBackEndsSeedNamesTheShippedStagesLevelsAndPromoCodes)
{
    const auto& stages = LevelsExtensions::Stages();
    ASSERT_GE(stages.size(), 3u);
    ASSERT_GE(stages.front()->LevelData->size(), 6u);
    std::vector<std::string> contentStages;
    std::vector<std::string> contentLevels;
    for (const auto& stage : stages) {
        contentStages.push_back(stage->Id.value_or(""));
        for (const auto& level : *stage->LevelData)
            contentLevels.push_back(level->Id.value_or(""));
    }
    EXPECT_GE(contentLevels.size(), 18u);

    const platform::Json seed = Seed();
    std::vector<std::string> seedStages;
    const platform::Json* seedStageList = seed.Find("stages");
    ASSERT_TRUE(seedStageList && seedStageList->IsArray());
    for (const platform::Json& stage : seedStageList->Items()) {
        seedStages.push_back(stage.Find("in_game_id")->AsString());
        const platform::Json* code = stage.Find("promocode");
        ASSERT_TRUE(code && code->IsObject()) << seedStages.back();
        EXPECT_FALSE(code->Find("code")->AsString().empty()) << seedStages.back();
    }
    std::vector<std::string> seedLevels;
    const platform::Json* seedLevelList = seed.Find("levels");
    ASSERT_TRUE(seedLevelList && seedLevelList->IsArray());
    // A level is its id, or an object with the id and the level's coin boxes.
    for (const platform::Json& level : seedLevelList->Items())
        seedLevels.push_back(level.IsObject() ? level.Find("id")->AsString() : level.AsString());
    EXPECT_EQ(seedStages, contentStages);
    EXPECT_EQ(seedLevels, contentLevels);
}

} // namespace Morvane::Tests
