#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"
#include "tools/levels/ObstacleShapes.h"

using Morvane::Levels::ObstacleShapes;

namespace Morvane::Tests {
namespace {

// A content folder with the hazards' pictures of the shipped content, one of them replaced.
struct HazardPictures {
    HazardPictures()
    {
        const auto level = folder.Path() / "Sprites" / "Level";
        std::filesystem::create_directories(level);
        for (const char* name : {"obstacle.svg", "obstacle-pit.svg", "obstacle-round.svg"})
            std::filesystem::copy_file(std::filesystem::path(MORVANE_SOURCE_CONTENT_DIR) / "Sprites" / "Level" / name, level / name);
    }
    void Replace(const std::string& name, const std::string& picture)
    {
        std::ofstream(folder.Path() / "Sprites" / "Level" / name, std::ios::trunc) << picture;
    }

    TempFolder folder;
};

TEST(ObstacleShapesTest, EveryShippedHazardIsDrawnAsItsCollider)
{
    // As drawn (SVG) and as the build packs it for the game (PNG).
    for (const char* content : {MORVANE_SOURCE_CONTENT_DIR, MORVANE_CONTENT_DIR}) {
        const auto results = ObstacleShapes::Check(content);
        ASSERT_EQ(results.size(), 3u);
        for (const auto& result : results) {
            EXPECT_TRUE(result.Problem.empty()) << content << ": " << result.Problem;
            EXPECT_LE(result.Mismatch, ObstacleShapes::Tolerance) << result.Sprite;
        }
    }
}

TEST(ObstacleShapesTest, ADrawingThatMissesItsColliderIsRefusedByName)
{
    struct Case {
        const char* file;
        const char* picture;
        const char* named;
    };
    const Case cases[] = {
        // A cone in a rock's rectangle: half of what hits is not drawn.
        {"obstacle.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="100"><path d="M32 4 L60 96 H4 Z" fill="#f2994a"/></svg>)",
         "Sprites/Level/obstacle (rock)"},
        // A square for a round hazard: its corners are drawn but never hit.
        {"obstacle-round.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#f00"/></svg>)",
         "Sprites/Level/obstacle-round (round hazard)"},
        // A pit floor drawn a tenth short of its right side.
        {"obstacle-pit.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="60"><rect width="144" height="60" fill="#000"/></svg>)",
         "Sprites/Level/obstacle-pit (pit floor)"},
        {"obstacle.svg", "not a picture", "cannot be read"},
    };
    for (const Case& test : cases) {
        HazardPictures fresh;
        fresh.Replace(test.file, test.picture);
        const auto problems = ObstacleShapes::Problems(fresh.folder.Path());
        ASSERT_EQ(problems.size(), 1u) << test.file;
        EXPECT_NE(problems.front().find(test.named), std::string::npos) << problems.front();
    }
}

} // namespace
} // namespace Morvane::Tests
