#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <cstdlib>

#include "platform/headless/HeadlessDevices.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/sdl/SdlBackend.h"

using namespace platform;

namespace {

// Tells what the application's life cycle did to it.
class LifeCycle : public Component {
public:
    std::vector<std::string> seen;

protected:
    void OnAppFocus(bool focused) override { seen.push_back(focused ? "focused" : "unfocused"); }
    void OnAppPause(bool paused) override { seen.push_back(paused ? "paused" : "resumed"); }
};

class SdlBackendTest : public ::testing::Test {
protected:
    SdlBackendTest()
    {
        engine.Scenes().Register(0, "Menu", [](Scene&) {});
        engine.Scenes().LoadScene(0);
    }

    static void Push(SDL_Event event) { SDL_PushEvent(&event); }

    // The window the backend opened (SDL turns a window's mouse events into canvas coordinates).
    static Uint32 WindowId()
    {
        for (Uint32 id = 1; id < 64; ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id); window && std::string(SDL_GetWindowTitle(window)) == "Morvane test")
                return id;
        return 0;
    }

    static SDL_Event Mouse(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = WindowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    static SDL_Event Key(SDL_Keycode key, bool repeat = false)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = WindowId();
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        return event;
    }

    // SDL's window in memory, asked for before the backend opens it.
    struct DummyVideo {
        DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    } dummyVideo;
    Engine engine{headless::Devices()};
    sdl::SdlBackend backend{engine, {.title = "Morvane test", .width = 960, .height = 540, .targetFrameRate = 60, .fontFile = ""}};
};

} // namespace

TEST_F(SdlBackendTest, TheMouseIsFingerZeroOnTheCanvasAndClicksButtons)
{
    auto& button = engine.CreateObject("Play").AddComponent<Button>();
    button.SetBounds({800, 400, 320, 200});
    int clicks = 0;
    auto clicked = button.OnClick().Subscribe([&] { ++clicks; });

    // Half-size window: window (480, 250) is canvas (960, 500).
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 480, 250));
    engine.Frame(1.0 / 60);
    ASSERT_EQ(engine.Input().Touches().size(), 1u);
    const Touch touch = engine.Input().Touches().front();
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_NEAR(touch.position.x, 960, 2);
    EXPECT_NEAR(touch.position.y, 500, 2);
    EXPECT_TRUE(button.IsPressed());

    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.Input().Touches().front().phase, TouchPhase::Stationary) << "held, not moved";
    Push(Mouse(SDL_MOUSEBUTTONUP, 481, 251));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.Input().Touches().front().phase, TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.Input().Touches().empty());
}

// A touchpad's tap-to-click, a short tap or a tap during a long frame brings the press and its
// release within one frame: each press is still seen down for a frame and lifted in the next,
// in the order the presses came, whatever else arrives with them.
TEST_F(SdlBackendTest, PressesAndReleasesWithinOneFrameAreStillTaps)
{
    auto& button = engine.CreateObject("Help").AddComponent<Button>();
    button.SetBounds({800, 400, 320, 200});
    int clicks = 0;
    auto clicked = button.OnClick().Subscribe([&] { ++clicks; });

    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    };
    using Phases = std::vector<std::pair<int, TouchPhase>>;
    struct Case {
        std::string name;
        std::vector<SDL_Event> events; // all of them before one frame
        std::vector<Phases> frames;    // the touches the game sees, frame by frame
        int clicks;
    };
    const std::vector<Case> cases{
        {"a click", {Mouse(SDL_MOUSEBUTTONDOWN, 480, 250), Mouse(SDL_MOUSEBUTTONUP, 480, 250)},
            {{{0, TouchPhase::Began}}, {{0, TouchPhase::Ended}}, {}}, 1},
        {"a click that slid a little",
            {Mouse(SDL_MOUSEBUTTONDOWN, 480, 250), Mouse(SDL_MOUSEMOTION, 482, 251), Mouse(SDL_MOUSEBUTTONUP, 483, 251)},
            {{{0, TouchPhase::Began}}, {{0, TouchPhase::Ended}}, {}}, 1},
        {"a double click",
            {Mouse(SDL_MOUSEBUTTONDOWN, 480, 250), Mouse(SDL_MOUSEBUTTONUP, 480, 250), Mouse(SDL_MOUSEBUTTONDOWN, 480, 250),
                Mouse(SDL_MOUSEBUTTONUP, 480, 250)},
            {{{0, TouchPhase::Began}}, {{0, TouchPhase::Ended}}, {{0, TouchPhase::Began}}, {{0, TouchPhase::Ended}}, {}}, 2},
        {"a finger's tap and a click after it",
            {finger(SDL_FINGERDOWN, 7, 0.5F, 0.46F), finger(SDL_FINGERUP, 7, 0.5F, 0.46F), Mouse(SDL_MOUSEBUTTONDOWN, 480, 250),
                Mouse(SDL_MOUSEBUTTONUP, 480, 250)},
            {{{1, TouchPhase::Began}}, {{1, TouchPhase::Ended}, {0, TouchPhase::Began}}, {{0, TouchPhase::Ended}}, {}}, 2},
        {"two fingers down together, one tapping",
            {finger(SDL_FINGERDOWN, 7, 0.1F, 0.1F), finger(SDL_FINGERDOWN, 8, 0.5F, 0.46F), finger(SDL_FINGERUP, 8, 0.5F, 0.46F)},
            {{{1, TouchPhase::Began}, {2, TouchPhase::Began}}, {{1, TouchPhase::Stationary}, {2, TouchPhase::Ended}},
                {{1, TouchPhase::Stationary}}},
            1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        clicks = 0;
        for (const SDL_Event& event : test.events)
            Push(event);
        for (const Phases& expected : test.frames) {
            engine.Frame(1.0 / 60);
            Phases seen;
            for (const Touch& touch : engine.Input().Touches())
                seen.emplace_back(touch.fingerId, touch.phase);
            EXPECT_EQ(seen, expected);
        }
        EXPECT_EQ(clicks, test.clicks);
        // Whatever is still down lifts before the next case.
        Push(finger(SDL_FINGERUP, 7, 0.1F, 0.1F));
        engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
        ASSERT_TRUE(engine.Input().Touches().empty());
    }
}

// A finger that lifts gives its number to the next one down; numbers of fingers still down are
// never handed out twice.
TEST_F(SdlBackendTest, FingersKeepNumbersOfTheirOwnWhileDown)
{
    auto finger = [](Uint32 type, SDL_FingerID id) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = 0.5F;
        event.tfinger.y = 0.5F;
        return event;
    };
    Push(finger(SDL_FINGERDOWN, 100));
    Push(finger(SDL_FINGERDOWN, 200));
    engine.Frame(1.0 / 60);
    Push(finger(SDL_FINGERUP, 100));
    engine.Frame(1.0 / 60);
    Push(finger(SDL_FINGERDOWN, 300));
    engine.Frame(1.0 / 60);
    std::vector<std::pair<int, TouchPhase>> seen;
    for (const Touch& touch : engine.Input().Touches())
        seen.emplace_back(touch.fingerId, touch.phase);
    EXPECT_EQ(seen, (std::vector<std::pair<int, TouchPhase>>{{2, TouchPhase::Stationary}, {1, TouchPhase::Began}}));
}

TEST_F(SdlBackendTest, TheLifeCycleReachesComponents)
{
    auto& watcher = engine.CreateObject("Watcher").AddComponent<LifeCycle>();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    SDL_Event background{};
    background.type = SDL_APP_DIDENTERBACKGROUND;
    Push(background);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"unfocused", "paused"}));
    EXPECT_FALSE(engine.QuitRequested());
}

// Space, Up and Escape (or the phone's back button) are the game's for one frame; a key held
// down repeats nothing, and Escape no longer ends the host by itself: the game decides.
TEST_F(SdlBackendTest, KeysReachTheGameForTheFrameTheyWerePressedIn)
{
    Push(Key(SDLK_SPACE));
    Push(Key(SDLK_UP));
    Push(Key(SDLK_ESCAPE));
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.Input().WasPressed(platform::Key::Space));
    EXPECT_TRUE(engine.Input().WasPressed(platform::Key::Up));
    EXPECT_TRUE(engine.Input().WasPressed(platform::Key::Back));
    EXPECT_FALSE(engine.QuitRequested());

    Push(Key(SDLK_SPACE, true));
    Push(Key(SDLK_a));
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(engine.Input().WasPressed(platform::Key::Space)) << "a held key's repeats";
    EXPECT_FALSE(engine.Input().WasPressed(platform::Key::Up));

    Push(Key(SDLK_AC_BACK));
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.Input().WasPressed(platform::Key::Back)) << "the phone's back button";
}

TEST_F(SdlBackendTest, F11SwitchesBetweenTheWindowAndFullScreen)
{
    ASSERT_FALSE(backend.IsFullscreen());
    Push(Key(SDLK_F11));
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(backend.IsFullscreen());
    EXPECT_FALSE(engine.Input().WasPressed(platform::Key::Back)) << "F11 is the window's, not the game's";
    Push(Key(SDLK_F11));
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(backend.IsFullscreen());
}

// Whatever shape the window takes, the whole canvas shows at 16:9 between black bars, and a
// click lands where the picture shows it.
TEST_F(SdlBackendTest, AResizedWindowKeepsTheCanvasLetterboxed)
{
    auto& button = engine.CreateObject("Play").AddComponent<Button>();
    button.SetBounds({860, 490, 200, 100});
    struct Shape {
        int width;
        int height;
        Rect canvas;
    };
    for (const Shape shape : {Shape{960, 900, {0, 180, 960, 540}}, Shape{1600, 540, {320, 0, 960, 540}}, Shape{1920, 1080, {0, 0, 1920, 1080}}}) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
        SDL_SetWindowSize(SDL_GetWindowFromID(WindowId()), shape.width, shape.height);
        engine.Frame(1.0 / 60);
        const Rect canvas = backend.CanvasInWindow();
        EXPECT_NEAR(canvas.x, shape.canvas.x, 1);
        EXPECT_NEAR(canvas.y, shape.canvas.y, 1);
        EXPECT_NEAR(canvas.width, shape.canvas.width, 1);
        EXPECT_NEAR(canvas.height, shape.canvas.height, 1);

        Push(Mouse(SDL_MOUSEBUTTONDOWN, shape.width / 2, shape.height / 2));
        engine.Frame(1.0 / 60);
        ASSERT_EQ(engine.Input().Touches().size(), 1u);
        EXPECT_NEAR(engine.Input().Touches().front().position.x, 960, 3);
        EXPECT_NEAR(engine.Input().Touches().front().position.y, 540, 3);
        EXPECT_TRUE(button.IsPressed());
        Push(Mouse(SDL_MOUSEBUTTONUP, shape.width / 2, shape.height / 2));
        engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
    }
}

// The window was opened at 60 frames a second; the game asks for 20 later (as a level asks for
// its own rate), and the window keeps the game's rate from then on, and the display's when the
// game follows the display.
TEST(SdlBackendPacingTest, FramesArePacedToTheRateTheGameSetsNow)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine engine{headless::Devices()};
    FramePacer::Clock::time_point now{};
    std::vector<FramePacer::Clock::duration> sleeps;
    FramePacer::TimeSource time{[&] { return now; },
        [&](FramePacer::Clock::time_point due) {
            sleeps.push_back(due - now);
            now = due;
        }};
    sdl::SdlBackend backend{engine, {.title = "Morvane pacing", .width = 320, .height = 180, .targetFrameRate = 60, .fontFile = ""}, time};
    backend.WaitForNextFrame();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(sleeps.back()).count(), 16666);
    engine.Time().SetTargetFrameRate(20);
    EXPECT_DOUBLE_EQ(backend.WaitForNextFrame(), 0.05);
    // Following the display: the dummy driver's renderer is SDL's software one, whose frames do
    // not wait for the display, so the window keeps the display's rate itself.
    engine.Time().SetTargetFrameRate(-1);
    sleeps.clear();
    backend.WaitForNextFrame();
    ASSERT_EQ(sleeps.size(), 1u) << "a renderer that cannot wait for the display still keeps a pace";
    EXPECT_GT(sleeps.back(), std::chrono::milliseconds(1));
}
