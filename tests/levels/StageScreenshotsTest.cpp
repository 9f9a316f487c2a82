#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Services.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Levels/StartLevelService.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/SdlBackend.h"
#include "support/Pictures.h"
#include "support/GameContent.h"
#include "support/LevelRun.h"
#include "support/TempFolder.h"

using namespace Source::Scripts;

namespace Morvane::Tests {
namespace {

// Below the displays and above the ground, where the backdrop is most of what shows: the
// pixels that differ clearly between two pictures of the same size. (The stages share a sky
// drawn as the same gradient, so the sky alone tells them apart only where their scenery
// reaches into it.)
constexpr platform::Rect BackdropArea{0, 160, 1920, 680};

int BackdropDifference(const platform::Texture& a, const platform::Texture& b) { return ChangedPixels(a, b, BackdropArea); }

// The ground under the character: its edge and its body, from the ground line to the bottom.
constexpr platform::Rect GroundArea{0, 850, 1920, 230};

// The pictures the level's ground pieces are drawn with.
std::vector<std::string> GroundPictures(platform::Engine& engine)
{
    std::vector<std::string> names;
    engine.Scenes().ForEachActiveObject([&](platform::SceneObject& object) {
        if (const auto* renderer = object.GetComponent<platform::SpriteRenderer>(); renderer && renderer->GetSprite()
            && renderer->GetSprite()->Name().rfind("Sprites/Level/", 0) == 0 && renderer->GetSprite()->Name().find("ground") != std::string::npos)
            names.push_back(renderer->GetSprite()->Name());
    });
    return names;
}

struct AudioDriver {
    AudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

} // namespace

// A level of each stage a few seconds into its run, in a real X window (the test runs under
// Xvfb), kept as pictures in the build's screenshots folder: each stage shows its own backdrop
// and stands on its own ground.
TEST(StageScreenshotsTest, ALevelOfEachStageMidRunShowsTheStagesOwnBackdrop)
{
    AudioDriver audioDriver;
    TempFolder dataFolder;
    platform::Engine engine{platform::headless::Devices(), GameContent()};
    engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
    platform::sdl::SdlBackend backend{
        engine, {.title = "Morvane stages", .width = 1920, .height = 1080, .targetFrameRate = 60, .fontFile = MORVANE_TEST_FONT}};
    LevelRun run{engine, dataFolder.Path(), std::make_shared<platform::headless::ManualClock>()};
    run.Start();
    const std::filesystem::path folder = MORVANE_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);

    std::vector<std::shared_ptr<platform::Texture>> shots;
    const std::string levels[] = {"1-2", "2-2", "3-2", "4-2"};
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        run.OpenLevel(LevelRun::HandOver(level));
        engine.Frame(1.0 / 60);
        ASSERT_TRUE(run.Boot() && run.Boot()->IsReadyToRun());
        std::dynamic_pointer_cast<Main::Services::StartLevelService>(
            Infrastructure::Services::Container().Single<Main::Services::IStartLevelService>())->StartLevel();
        for (int frame = 0; frame < 180; ++frame)
            engine.Frame(1.0 / 60);
        const auto file = folder / ("level-" + level + ".png");
        backend.RequestScreenshot(file.string());
        engine.Frame(1.0 / 60);
        ASSERT_TRUE(backend.ScreenshotWritten());
        auto shot = platform::DecodeImage(ReadFile(file));
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->Width(), 1920);
        ASSERT_EQ(shot->Height(), 1080);
        EXPECT_GT(run.Player()->Owner().Position().x, 8) << "the character has run on from its spawn point 2 m in";
        // The title stands on the sky: dark ink on the day's, light on the night's.
        const platform::SceneObject* hud = engine.Scenes().ActiveScene()->FindRoot("LevelScreens")->FindChild("Hud");
        ASSERT_NE(hud, nullptr);
        const platform::Color ink = hud->FindChild("Title")->GetComponent<platform::TextLabel>()->GetColor();
        EXPECT_EQ(ink.r + ink.g + ink.b > 1.5f, level == "3-2") << "the title's ink";
        const std::vector<std::string> ground = GroundPictures(engine);
        EXPECT_FALSE(ground.empty());
        for (const std::string& picture : ground)
            EXPECT_EQ(picture.rfind("Sprites/Level/stage-" + level.substr(0, 1) + "/ground", 0), 0u) << picture << " is not the stage's own";
        shots.push_back(std::move(shot));
        run.LeaveLevel();
        for (int frame = 0; frame < 3; ++frame)
            engine.Frame(1.0 / 60);
    }
    // Each stage's backdrop differs from the others' over much of the sky.
    const int area = static_cast<int>(BackdropArea.width * BackdropArea.height);
    EXPECT_GT(BackdropDifference(*shots[0], *shots[1]), area / 4);
    EXPECT_GT(BackdropDifference(*shots[0], *shots[2]), area / 4);
    EXPECT_GT(BackdropDifference(*shots[1], *shots[2]), area / 4);
    // And each ground from every other's.
    for (std::size_t a = 0; a < shots.size(); ++a) {
        if (a + 1 < shots.size()) {
            EXPECT_GT(BackdropDifference(*shots[a], *shots.back()), area / 4) << levels[a] << " and the harbour";
        }
        for (std::size_t b = a + 1; b < shots.size(); ++b)
            EXPECT_GT(ChangedPixels(*shots[a], *shots[b], GroundArea), static_cast<int>(GroundArea.width * GroundArea.height) / 3)
                << levels[a] << " and " << levels[b] << " share a ground";
    }
}

} // namespace Morvane::Tests
