/*
 * Reads fixture maps with the level map loader, checks them against the map conventions and
 * compares the problems found. A map the loader refuses and one that breaks a convention both come
 * back as a list of messages, so the tests treat them alike. A good map must give an empty list, a
 * broken one exactly one message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/Levels/LevelMapLoader.h"
#include "tools/levels/MapConventions.h"

namespace Morvane::Tests {

namespace {

std::vector<std::string> ProblemsOf(const std::string& name)
{
    std::ifstream file(std::filesystem::path(MORVANE_LEVEL_FIXTURES) / name);
    std::stringstream text;
    text << file.rdbuf();
    // The text comes from the fixtures folder, but the loader is given a path under Levels/, which
    // the expected messages quote.
    const auto read = Source::Scripts::Main::Levels::LevelMapLoader::Read(text.str(), "Levels/" + name);
    if (!read.Map)
        return {read.Error};
    return Levels::MapConventions::Check(*read.Map);
}

struct BrokenMap {
    const char* file;
    const char* message; // names the file and the object
};

class MapConventionsTest : public ::testing::TestWithParam<BrokenMap> {};

} // namespace

TEST(MapConventionsTest, AMapThatKeepsEveryRuleHasNoProblem)
{
    EXPECT_EQ(ProblemsOf("clear-run.tmj"), std::vector<std::string>{});
}

TEST_P(MapConventionsTest, AMapThatBreaksARuleIsRefusedNamingTheFileAndTheObject)
{
    const auto problems = ProblemsOf(GetParam().file);
    // Stops the test here, since front() on an empty list is undefined; a fixture may therefore
    // break only one rule.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems.front().find(std::string("Level map 'Levels/") + GetParam().file + "'"), std::string::npos) << problems.front();
    EXPECT_NE(problems.front().find(GetParam().message), std::string::npos) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Maps, MapConventionsTest,
    ::testing::Values(BrokenMap{"impassable-wall.tmj", "obstacle 5 'wall' is 4.0 m high over the ground, and a jump reaches 2.0 m"},
        BrokenMap{"coin-in-rock.tmj", "coin 6 'stuck coin' lies inside obstacle 5 'rock'"},
        BrokenMap{"spawn-in-the-air.tmj", "spawn point 2 'spawn' leaves the character 4.8 m above the ground"},
        BrokenMap{"finish-above-the-way.tmj", "end trigger 3 'finish' does not cross the running line"},
        BrokenMap{"magnet-on-a-coin.tmj", "coin 5 'coin' overlaps magnet 6 'magnet'"}),
    [](const ::testing::TestParamInfo<BrokenMap>& info) {
        // Test names may not hold dots or hyphens: "coin-in-rock.tmj" becomes "coininrock". The
        // results must stay unique.
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        std::erase(name, '-');
        return name;
    });

} // namespace Morvane::Tests
