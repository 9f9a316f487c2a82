// A level in the desktop window, played from the keyboard: SDL's key events on its dummy
// drivers through the real backend into the game's own level scene.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "core/Services.h"
#include "gameplay/Motion/IJumpService.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/SdlBackend.h"
#include "support/GameContent.h"
#include "support/LevelRun.h"
#include "support/TempFolder.h"

namespace Morvane::Tests {
namespace {

// Members are built in the order they are declared and destroyed in reverse, so the video driver
// is chosen before the backend exists, and the level run goes before the engine it refers to.
class DesktopKeysTest : public ::testing::Test {
protected:
    DesktopKeysTest()
    {
        run.Start();
        run.OpenLevel(LevelRun::HandOver("1-1"));
        Frames(2);
    }

    // Only queues a key-down, with no key-up after it; the tests run at least one frame after each
    // press before looking at its effect.
    static void Press(SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    void Frames(int count)
    {
        // Fixed steps of a sixtieth of a second, whatever the real time: 30 frames are half a
        // second of game time.
        for (int i = 0; i < count; ++i)
            engine.Frame(1.0 / 60);
    }
    float RunnerX() const { return run.Player()->Owner().Position().x; }

    struct DummyVideo {
        DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    } dummyVideo;
    TempFolder data;
    platform::Engine engine{platform::headless::Devices(), GameContent()};
    platform::sdl::SdlBackend backend{engine, {.title = "Morvane keys", .width = 960, .height = 540, .targetFrameRate = 60, .fontFile = ""}};
    LevelRun run{engine, data.Path(), std::make_shared<platform::headless::ManualClock>()};
};

} // namespace

TEST_F(DesktopKeysTest, SpaceStartsTheRunAndJumpsAndEscapeOpensThePausePanel)
{
    const float spawn = RunnerX();
    Press(SDLK_SPACE);
    Frames(30);
    EXPECT_GT(RunnerX() - spawn, 1.0f) << "Space starts the run";

    const auto jump = Source::Scripts::Infrastructure::Services::Container().Single<Source::Scripts::Main::Services::IJumpService>();
    // Space may have left the runner in the air, where the next press could not show a jump from
    // the ground. The wait is bounded at 120 frames, two seconds of game time, and the assertion
    // after it reports a runner that never landed.
    for (int frame = 0; frame < 120 && !jump->IsGrounded(); ++frame)
        Frames(1);
    ASSERT_TRUE(jump->IsGrounded());
    Press(SDLK_SPACE);
    Frames(6);
    EXPECT_FALSE(jump->IsGrounded()) << "Space jumps";

    Press(SDLK_ESCAPE);
    Frames(1);
    EXPECT_TRUE(run.Find("LevelScreens/Panels/PausePanel")->IsActiveInHierarchy());
    EXPECT_FALSE(engine.QuitRequested());
}

} // namespace Morvane::Tests
