#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/Levels/LevelMapLoader.h"
#include "support/GameContent.h"
#include "support/TempFolder.h"
#include "tools/levels/LevelsCheck.h"
#include "tools/levels/LevelsSeed.h"

namespace Morvane::Tests {

namespace {

using Levels::LevelsCheck;

// A level map written for a case: 27 rows of 40 pixels at 100 pixels a metre, the ground's top
// 3 m below the middle line (Tiled's y 840), the spawn point 2 m in and the finish at 40 m; the
// pieces are in metres along the run and above the ground.
class MapMaker {
public:
    MapMaker()
    {
        Add("Level", "PlayerSpawnPoint", "spawn", 200, 770, 0, 0, {{"point", true}});
        Add("Level", "EndLevelTrigger", "finish", 4000, 0, 100, 1080);
        Add("Level", "PromoCodeBox", "promo", 3000 - 40, 840 - 140, 80, 80,
            {{"properties", nlohmann::json::array({{{"name", "Id"}, {"type", "string"}, {"value", "P1"}}})}});
    }

    MapMaker& Rock(float x, float height, const std::string& name = "rock")
    {
        Add("Hazards", "Obstacle", name, x * 100 - 25, 840 - height * 100, 50, height * 100);
        return *this;
    }
    // A gap in the ground from x, as wide as given, with the hazard at its bottom.
    MapMaker& Gap(float x, float width)
    {
        _gaps.push_back({x, width});
        Add("Hazards", "Obstacle", "pit", x * 100, 1020, width * 100, 60);
        return *this;
    }
    MapMaker& Coin(float x, float above, const std::string& name = "coin")
    {
        Add("PickUps", "Coin", name, x * 100 - 30, 840 - above * 100 - 30, 60, 60, {{"ellipse", true}});
        return *this;
    }
    // The finish trigger's near edge at x, as wide as given.
    MapMaker& Finish(float x, float width)
    {
        for (auto& object : _layers["Level"])
            if (object["type"] == "EndLevelTrigger") {
                object["x"] = x * 100;
                object["width"] = width * 100;
            }
        return *this;
    }
    MapMaker& DoubleJump(float x)
    {
        Add("PickUps", "DoubleJumpBonus", "double jump", x * 100 - 32, 840 - 132, 64, 64);
        return *this;
    }

    std::string Text() const
    {
        nlohmann::json ground = nlohmann::json::array();
        float from = 0;
        int id = 1000;
        for (const auto& [x, width] : _gaps) {
            ground.push_back(Object(id++, "", "ground", from * 100, 840, (x - from) * 100, 240));
            from = x + width;
        }
        ground.push_back(Object(id++, "", "ground", from * 100, 840, (60 - from) * 100, 240));
        nlohmann::json layers = nlohmann::json::array();
        int layer = 1;
        layers.push_back({{"id", layer++}, {"name", "Ground"}, {"type", "objectgroup"}, {"objects", ground}, {"visible", true}, {"x", 0}, {"y", 0}});
        for (const char* name : {"Hazards", "PickUps", "Level"})
            layers.push_back({{"id", layer++}, {"name", name}, {"type", "objectgroup"}, {"objects", _layers.value(name, nlohmann::json::array())},
                {"visible", true}, {"x", 0}, {"y", 0}});
        const nlohmann::json map = {{"type", "map"}, {"version", "1.10"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"},
            {"infinite", false}, {"width", 150}, {"height", 27}, {"tilewidth", 40}, {"tileheight", 40}, {"nextlayerid", layer},
            {"nextobjectid", id}, {"properties", nlohmann::json::array({{{"name", "PixelsPerMetre"}, {"type", "float"}, {"value", 100}}})},
            {"tilesets", nlohmann::json::array()}, {"layers", layers}};
        return map.dump(1);
    }

private:
    static nlohmann::json Object(int id, const std::string& type, const std::string& name, float x, float y, float width, float height)
    {
        return {{"id", id}, {"name", name}, {"type", type}, {"x", x}, {"y", y}, {"width", width}, {"height", height}, {"rotation", 0},
            {"visible", true}};
    }
    void Add(const std::string& layer, const std::string& type, const std::string& name, float x, float y, float width, float height,
        const nlohmann::json& extra = nlohmann::json::object())
    {
        nlohmann::json object = Object(_nextId++, type, name, x, y, width, height);
        object.update(extra);
        _layers[layer].push_back(object);
    }

    nlohmann::json _layers = nlohmann::json::object();
    std::vector<std::pair<float, float>> _gaps;
    int _nextId = 1;
};

// A copy of the shipped content to make one fault in.
class ContentCopy {
public:
    ContentCopy() { std::filesystem::copy(GameContentDir(), _folder.Path(), std::filesystem::copy_options::recursive); }
    const std::filesystem::path& Path() const { return _folder.Path(); }
    void Write(const std::string& file, const std::string& text) const { std::ofstream(_folder.Path() / file) << text; }
    // The first stage's record with one member set to the JSON given, or taken out without one.
    void ChangeFirstStage(const char* member, const char* value) const
    {
        const std::filesystem::path file = _folder.Path() / "Configs" / "Stages" / "01-city.json";
        nlohmann::json stage = nlohmann::json::parse(std::ifstream(file));
        if (value)
            stage[member] = nlohmann::json::parse(value);
        else
            stage.erase(member);
        std::ofstream(file) << stage.dump(1);
    }

private:
    TempFolder _folder;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

struct LevelCase {
    const char* name;
    MapMaker map;
    const char* refusal; // empty: the level passes
    // A member of the first stage's record set to a JSON value, or taken out without one.
    const char* stageMember = nullptr;
    const char* stageValue = nullptr;
};

class LevelsCheckMutationTest : public ::testing::TestWithParam<LevelCase> {};

} // namespace

// Each fault made in the first level's map is refused with a message naming the file, the
// object and the place in metres; each hard but fair variant passes, whatever a fixed take-off
// would make of it.
TEST_P(LevelsCheckMutationTest, AFaultIsRefusedByFileObjectAndMetresAndAFairVariantPasses)
{
    ContentCopy content;
    content.Write("Levels/1-1.tmj", GetParam().map.Text());
    if (GetParam().stageMember)
        content.ChangeFirstStage(GetParam().stageMember, GetParam().stageValue);
    const auto report = LevelsCheck::Run(content.Path(), std::vector<std::string>{"1-1"});
    ASSERT_EQ(report.Levels.size(), 1u);
    const auto& level = report.Levels.front();
    const std::string problems = Joined(level.Problems);
    std::ostringstream table;
    const bool passed = LevelsCheck::Print(report, table);
    if (std::string(GetParam().refusal).empty()) {
        EXPECT_TRUE(level.Passed()) << problems << table.str();
        EXPECT_TRUE(passed) << table.str();
        return;
    }
    EXPECT_FALSE(passed);
    EXPECT_NE(problems.find("Level map 'Levels/1-1.tmj': "), std::string::npos) << problems;
    EXPECT_NE(problems.find(GetParam().refusal), std::string::npos) << problems;
    EXPECT_NE(table.str().find("1-1    stage-1  REFUSED"), std::string::npos) << table.str();
}

INSTANTIATE_TEST_SUITE_P(Faults, LevelsCheckMutationTest,
    ::testing::Values(LevelCase{"RockOf1_7m", MapMaker().Rock(16, 1.7f), ""}, LevelCase{"RockOf1_8m", MapMaker().Rock(16, 1.8f), ""},
        LevelCase{"GapOf3_5m", MapMaker().Gap(16, 3.5f), ""},
        LevelCase{"TallRockOf3mAfterADoubleJump", MapMaker().DoubleJump(11).Rock(16, 3.0f), ""},
        // Running off a pit's edge leaves the jump unused: a tap in the air clears 2.9 m.
        LevelCase{"PitOf2_9m3mAfterARock", MapMaker().Rock(16, 1.0f).Gap(19, 2.9f), ""},
        LevelCase{"TapTooSoonAfterLanding", MapMaker().Rock(16, 1.0f).Rock(19, 1.0f),
            "the tap at x = 17.7 m (15.7 m into the run) must come within 150 ms of the landing before it, under 250 ms"},
        LevelCase{"CoinOutOfReach", MapMaker().Rock(16, 1.0f).Coin(20, 6, "high coin"), " at x = 20.0 m, y = 3.0 m lies on no winning run"},
        LevelCase{"WindowUnder150ms", MapMaker().Rock(16, 1.0f).Rock(18.5f, 1.0f), "the tap at x = 17.4 m (15.4 m into the run) has a window of 83 ms, under 150 ms"},
        LevelCase{"NoWayPast", MapMaker().Gap(16, 6.0f),
            "no sequence of taps wins the level: the furthest any run gets is at x = 21.6 m (19.6 m into the run), stopped by obstacle 4 'pit'"},
        LevelCase{"FirstTapTooSoon", MapMaker().Rock(6.5f, 1.0f), "the first tap at x = 4.5 m (2.5 m into the run) is due 1.1 s after the run starts, under 2 s"},
        // The backdrop is laid out around the view, the markers at the spawn point and the
        // finish: a finish moved 5 m keeps the view covered up to 3 s after it.
        LevelCase{"FinishMoved5m", MapMaker().Rock(16, 1.0f).Finish(45, 1), ""},
        LevelCase{"BareSky", MapMaker().Rock(16, 1.0f),
            "the backdrop of stage-1 leaves the view bare: the widest screen's view from x = -5.6 m to x = 19.6 m shows bare sky from x = -5.6 m",
            "BackgroundSpritesLoop", "[]"},
        LevelCase{"NoStartSign", MapMaker().Rock(16, 1.0f),
            "the first view shows no start sign: stage-1 has no start image (StartBackgroundSprite)", "StartBackgroundSprite"},
        LevelCase{"FinishMarkerAwayFromTheTrigger", MapMaker().Rock(16, 1.0f).Finish(40, 12),
            "the finish's marker is drawn at x = 46.0 m, 6.0 m past where the run meets end trigger 2 'finish' at x = 40.0 m"},
        LevelCase{"NoFinishMarker", MapMaker().Rock(16, 1.0f),
            "the finish (end trigger 2 'finish' at x = 40.0 m) has no marker drawn: stage-1 has no end image (EndBackgroundSprite)",
            "EndBackgroundSprite"}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// The search runs on a model of the character's motion; the game itself, played with the taps
// the search chose, goes the same way frame by frame: over a rock, a double jump over a tall
// rock, and a gap.
TEST(LevelsCheckTest, TheSearchsRunnerFollowsTheGamesCharacterFrameByFrame)
{
    ContentCopy content;
    content.Write("Levels/1-1.tmj", MapMaker().Rock(14, 1.0f).DoubleJump(21).Rock(26, 3.0f).Gap(33, 2.0f).Text());
    const auto report = LevelsCheck::Run(content.Path(), std::vector<std::string>{"1-1"});
    ASSERT_EQ(report.Levels.size(), 1u);
    const auto& level = report.Levels.front();
    ASSERT_TRUE(level.Passed()) << Joined(level.Problems);
    ASSERT_EQ(level.Search.taps.size(), 4u) << "a jump, the two taps of the double jump, a jump";
    EXPECT_TRUE(level.Search.taps[2].inAir);
    const auto& game = level.Play.Path;
    const auto& model = level.Search.path;
    ASSERT_GE(model.size(), 600u);
    ASSERT_GE(game.size(), model.size() - 1);
    float worst = 0;
    std::size_t at = 0;
    for (std::size_t frame = 0; frame + 1 < model.size(); ++frame) {
        const float off = std::max(std::fabs(game[frame].x - model[frame].x), std::fabs(game[frame].y - model[frame].y));
        if (off > worst) {
            worst = off;
            at = frame;
        }
    }
    EXPECT_LT(worst, 0.02f) << "frame " << at << ": the game at (" << game[at].x << ", " << game[at].y << "), the model at (" << model[at].x
                            << ", " << model[at].y << ")";
}

// What no content can do any more, since the backdrop follows the view and the markers the spawn
// point and the finish, the game could again: a play whose first view leaves the start sign out
// on a narrow screen, or that shows bare sky after the finish, refuses the level with the place.
TEST(LevelsCheckTest, APlayThatShowsTheStartSignOutOfViewOrBareSkyIsRefused)
{
    const std::string text = MapMaker().Text();
    const auto read = Source::Scripts::Main::Levels::LevelMapLoader::Read(text, "Levels/1-1.tmj");
    ASSERT_TRUE(read.Map) << read.Error;
    LevelsCheck::Level level;
    level.Stage = "stage-1";
    level.File = "Levels/1-1.tmj";
    level.Play.StartSignInView = false;
    level.Play.StartSignPlace = "its middle stands at x = -0.3 m, the narrowest screen's view from x = -0.2 m to x = 14.2 m";
    level.Play.BackdropGap = "the widest screen's view from x = 34.4 m to x = 59.6 m shows bare sky from x = 50.0 m (the character at x = 42.0 m)";
    level.Play.FinishMarkerX = 40.5f;
    LevelsCheck::JudgeLooks(level, *read.Map);
    EXPECT_EQ(level.Problems,
        (std::vector<std::string>{"Level map 'Levels/1-1.tmj': the backdrop of stage-1 leaves the view bare: " + *level.Play.BackdropGap,
            "Level map 'Levels/1-1.tmj': the first view does not show the start sign on every screen: " + level.Play.StartSignPlace}));
}

// A map saved in Tiled's XML form is refused with what to do about it.
TEST(LevelsCheckTest, AMapInTiledsXmlFormIsRefusedWithWhatToDo)
{
    ContentCopy content;
    std::filesystem::remove(content.Path() / "Levels" / "1-1.tmj");
    content.Write("Levels/1-1.tmx", R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8"></map>)");
    const auto report = LevelsCheck::Run(content.Path(), std::vector<std::string>{"1-1"});
    ASSERT_EQ(report.Levels.size(), 1u);
    EXPECT_NE(Joined(report.Levels.front().Problems).find("Level map 'Levels/1-1.tmx' is a Tiled XML map: save the map as JSON (.tmj)"),
        std::string::npos)
        << Joined(report.Levels.front().Problems);
}

// The back end's seed is made from the content: every level with its coin boxes and what each
// pays; a seed that lacks a level, or pays another amount, disagrees with it.
TEST(LevelsCheckTest, TheSeedIsMadeFromTheContentAndASeedThatDisagreesIsNamed)
{
    const std::filesystem::path source(MORVANE_SOURCE_CONTENT_DIR);
    const auto made = Levels::LevelsSeed::Make(source, source.parent_path() / "tools" / "devserver" / "seed" / "stages.json");
    ASSERT_EQ(made.Problems, std::vector<std::string>{});
    ASSERT_GE(made.Seed["levels"].size(), 32u);
    EXPECT_EQ(made.Seed["levels"][0], nlohmann::json::parse(R"({"id": "1-1", "coin_boxes": [{"id": "C1", "amount": 5}]})"));
    EXPECT_EQ(made.Seed["stages"].size(), 4u);
    EXPECT_EQ(Levels::LevelsSeed::Compare(made.Seed, made.Seed, "seed.json"), std::vector<std::string>{});

    nlohmann::json stale = made.Seed;
    stale["levels"].erase(stale["levels"].size() - 1);
    const auto lacking = Levels::LevelsSeed::Compare(stale, made.Seed, "seed.json");
    ASSERT_EQ(lacking.size(), 1u);
    EXPECT_NE(lacking.front().find("The back end's seed 'seed.json' has the levels 1-1, 1-2"), std::string::npos) << lacking.front();

    nlohmann::json repriced = made.Seed;
    repriced["levels"][2]["coin_boxes"][0]["amount"] = 50;
    const auto paying = Levels::LevelsSeed::Compare(repriced, made.Seed, "seed.json");
    ASSERT_EQ(paying.size(), 1u);
    EXPECT_NE(paying.front().find("gives level 1-3 the coin boxes [{\"amount\":50,\"id\":\"C1\"}], its map [{\"amount\":5,\"id\":\"C1\"}]"),
        std::string::npos)
        << paying.front();
}

struct CatalogueCase {
    const char* name;
    const char* file;
    const char* text; // written over the file, or a new file
    const char* refusal;
};

class LevelsCheckCatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

// Stage and level records that do not fit together fail the check, where the game would play the
// wrong map or pass over them with a warning.
TEST_P(LevelsCheckCatalogueTest, ARecordThatDoesNotFitIsAnErrorOfTheCheck)
{
    ContentCopy content;
    content.Write(GetParam().file, GetParam().text);
    const auto report = LevelsCheck::Run(content.Path(), std::vector<std::string>{});
    const std::string problems = Joined(report.Catalogue);
    EXPECT_NE(problems.find(GetParam().refusal), std::string::npos) << problems;
    std::ostringstream table;
    EXPECT_FALSE(LevelsCheck::Print(report, table));
}

INSTANTIATE_TEST_SUITE_P(Records, LevelsCheckCatalogueTest,
    ::testing::Values(CatalogueCase{"TwoLevelsWithOneId", "Configs/Levels/1-2.json", R"({"Id": "1-1", "Map": "Levels/1-2"})",
                          "share the id '1-1': the game would play one level's map for both"},
        CatalogueCase{"AStageNamesARecordThatDoesNotExist", "Configs/Stages/05-more.json",
            R"({"Id": "stage-5", "LevelData": ["Configs/Levels/5-1"]})", "names the level record 'Configs/Levels/5-1', which does not exist"},
        CatalogueCase{"ALevelInNoStage", "Configs/Levels/9-9.json", R"({"Id": "9-9", "Map": "Levels/1-1"})",
            "Level record 'Configs/Levels/9-9.json' is in no stage"},
        CatalogueCase{"AStageWithoutLevels", "Configs/Stages/05-empty.json", R"({"Id": "stage-5", "LevelData": []})",
            "(stage-5) has no levels"}),
    [](const ::testing::TestParamInfo<CatalogueCase>& info) { return std::string(info.param.name); });

} // namespace Morvane::Tests
