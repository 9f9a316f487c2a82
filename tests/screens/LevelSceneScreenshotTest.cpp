#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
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
using platform::Rect;

namespace Morvane::Tests {
namespace {

// The level scene in a real X window (the test runs under Xvfb) at the reference canvas's own
// size, 1920 x 1080, so a pixel of the picture is a pixel of the canvas.
class LevelSceneScreenshotTest : public ::testing::Test {
protected:
    LevelSceneScreenshotTest() { engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile); }

    // The frame drawn now, as the window shows it.
    std::shared_ptr<platform::Texture> Shot()
    {
        const auto file = std::filesystem::temp_directory_path() / ("morvane-level-" + std::to_string(getpid()) + ".png");
        backend.RequestScreenshot(file.string());
        engine.Frame(1.0 / 60);
        EXPECT_EQ(backend.ScreenshotWritten(), true);
        auto picture = platform::DecodeImage(ReadFile(file));
        std::filesystem::remove(file);
        return picture;
    }


    // What an object adds to the picture: the pixels that change when it is hidden.
    int Shows(platform::SceneObject& object, Rect area)
    {
        object.SetActive(false);
        const auto without = Shot();
        object.SetActive(true);
        return ChangedPixels(*shot, *without, area);
    }

    struct AudioDriver {
        AudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    } audioDriver;
    TempFolder dataFolder;
    std::shared_ptr<platform::headless::ManualClock> clock = std::make_shared<platform::headless::ManualClock>();
    platform::Engine engine{platform::headless::Devices(), GameContent()};
    platform::sdl::SdlBackend backend{
        engine, {.title = "Morvane level", .width = 1920, .height = 1080, .targetFrameRate = 60, .fontFile = MORVANE_TEST_FONT}};
    LevelRun run{engine, dataFolder.Path(), clock};
    std::shared_ptr<platform::Texture> shot;
};

} // namespace

TEST_F(LevelSceneScreenshotTest, MidRunTheLevelShowsItsCharacterCoinsBackdropAndDisplays)
{
    run.Start();
    run.OpenLevel(LevelRun::HandOver("1-1"));
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(run.Boot() && run.Boot()->IsReadyToRun());
    // The run starts as the first tap starts it; then a second and a half of it.
    std::dynamic_pointer_cast<Main::Services::StartLevelService>(
        Infrastructure::Services::Container().Single<Main::Services::IStartLevelService>())->StartLevel();
    for (int frame = 0; frame < 90; ++frame)
        engine.Frame(1.0 / 60);
    // Time stands still from here, so every picture below shows the same moment.
    engine.Time().SetTimeScale(0);
    shot = Shot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 1920);
    ASSERT_EQ(shot->Height(), 1080);

    // The camera keeps the character 5 m (500 pixels) left of the middle, at its height.
    platform::SceneObject& character = run.Player()->Owner();
    const platform::Vector3 at = character.Position();
    const float eyeX = at.x + 5;
    const Rect characterArea{960 - 500 - 70, 540 - at.y * 100 - 90, 140, 180};
    EXPECT_GT(Shows(character, characterArea), 2500) << "the character";

    // The coins ahead of it: each one that is in view, where the camera puts it.
    int coinsInView = 0;
    for (const auto& coin : run.Map()->Coins()) {
        const platform::Vector3 coinAt = coin->Owner().Position();
        const float x = 960 + (coinAt.x - eyeX) * 100;
        const float y = 540 - coinAt.y * 100;
        if (x < 40 || x > 1880)
            continue;
        ++coinsInView;
        EXPECT_GT(Shows(coin->Owner(), {x - 30, y - 30, 60, 60}), 600) << "a coin at " << coinAt.x;
    }
    EXPECT_GE(coinsInView, 5);

    EXPECT_GT(Shows(*run.Find("Background"), {0, 0, 1920, 1080}), 1920 * 1080 / 4) << "the backdrop";

    // The level's displays: title, lives, attempts and balance over the world.
    EXPECT_EQ(run.Find<platform::TextLabel>("LevelScreens/Hud/Title")->Text(), "Уровень 1-1");
    EXPECT_GT(Shows(*run.Find("LevelScreens/Hud/Title"), {560, 20, 800, 80}), 800) << "the title";
    for (int icon = 0; icon < 3; ++icon) {
        const std::string name = "Icons/Icon" + std::to_string(icon);
        const float left = 40 + 72.0f * static_cast<float>(icon);
        EXPECT_GT(Shows(*run.Find("LevelScreens/Hud/Lives/" + name), {left, 24, 64, 64}), 1000) << "life " << icon;
        EXPECT_GT(Shows(*run.Find("LevelScreens/Hud/Attempts/" + name), {left, 100, 64, 64}), 350) << "attempt " << icon;
    }
    EXPECT_EQ(run.Find<platform::TextLabel>("LevelScreens/Hud/Balance/Amount")->Text(), std::to_string(run.balance->Balance()));
    EXPECT_GT(Shows(*run.Find("LevelScreens/Hud/Balance"), {40, 176, 300, 64}), 1500) << "the coin balance";
    EXPECT_GT(Shows(*run.Find("LevelScreens/Hud/PauseButton"), {1760, 24, 120, 120}), 6000) << "the pause button";
}

} // namespace Morvane::Tests
