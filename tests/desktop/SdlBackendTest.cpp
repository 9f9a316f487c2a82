#include <gtest/gtest.h>

#include <algorithm>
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

// Every window shape from 4:3 to 21:9 is filled (the canvas widened or heightened around the
// reference canvas), other shapes show the nearest one between bars; and wherever a button
// lands on the window, a click or a finger there presses that button: one in the middle, and
// ones held to the screen's corners and sides.
TEST_F(SdlBackendTest, EveryWindowShapeMapsItsPixelsToTheCanvasThatItShows)
{
    struct Target {
        const char* name;
        Rect bounds;
        Anchoring anchoring;
    };
    const Target targets[] = {
        {"in the middle", {860, 490, 200, 100}, Anchoring::Centre()},
        {"at the top left", {40, 24, 120, 120}, Anchoring::TopLeft()},
        {"at the top right", {1760, 24, 120, 120}, Anchoring::TopRight()},
        {"at the bottom left", {40, 940, 240, 110}, Anchoring::BottomLeft()},
        {"on the right side", {1710, 430, 150, 150}, Anchoring::Right()},
    };
    std::vector<Button*> buttons;
    std::vector<int> clicks(std::size(targets));
    std::vector<Subscription> subscriptions;
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        SceneObject& object = engine.CreateObject(targets[i].name);
        object.AddComponent<UiAnchor>(targets[i].anchoring);
        auto& button = object.AddComponent<Button>();
        button.SetBounds(targets[i].bounds);
        subscriptions.push_back(button.OnClick().Subscribe([&clicks, i] { ++clicks[i]; }));
        buttons.push_back(&button);
    }

    // Where the canvas's shown area lies in the window (the bars beside it), and its scale.
    struct Shape {
        const char* name;
        int width;
        int height;
        Rect shown;
    };
    const Shape shapes[] = {
        {"21:9", 2520, 1080, {0, 0, 2520, 1080}},
        {"20:9", 2400, 1080, {0, 0, 2400, 1080}},
        {"16:9", 1920, 1080, {0, 0, 1920, 1080}},
        {"16:9, smaller", 1280, 720, {0, 0, 1280, 720}},
        {"4:3", 2048, 1536, {0, 0, 2048, 1536}},
        {"wider than 21:9", 3000, 900, {(3000 - 2100) / 2.0f, 0, 2100, 900}},
        {"narrower than 4:3", 960, 900, {0, (900 - 720) / 2.0f, 960, 720}},
    };
    SDL_Window* window = SDL_GetWindowFromID(WindowId());
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        SDL_SetWindowSize(window, shape.width, shape.height);
        engine.Frame(1.0 / 60);
        const Rect canvas = backend.CanvasInWindow();
        EXPECT_NEAR(canvas.x, shape.shown.x, 1);
        EXPECT_NEAR(canvas.y, shape.shown.y, 1);
        EXPECT_NEAR(canvas.width, shape.shown.width, 1);
        EXPECT_NEAR(canvas.height, shape.shown.height, 1);

        // The reference canvas is as wide (or, on a narrower screen, as high) as the shown area
        // at this scale, and stays in its middle; a corner's button keeps its distance from the
        // window's corner, scaled.
        const float scale = std::min(shape.shown.width / 1920, shape.shown.height / 1080);
        const float middleX = shape.shown.x + shape.shown.width / 2;
        const float middleY = shape.shown.y + shape.shown.height / 2;
        for (std::size_t i = 0; i < std::size(targets); ++i) {
            SCOPED_TRACE(targets[i].name);
            const Rect& b = targets[i].bounds;
            const Anchoring& a = targets[i].anchoring;
            auto onWindow = [&](float canvasCentre, float anchor, float shownStart, float shownLength, float referenceLength, float middle) {
                if (anchor == 0)
                    return shownStart + canvasCentre * scale;
                if (anchor == 1)
                    return shownStart + shownLength - (referenceLength - canvasCentre) * scale;
                return middle + (canvasCentre - referenceLength / 2) * scale;
            };
            const float x = onWindow(b.x + b.width / 2, a.min.x, shape.shown.x, shape.shown.width, 1920, middleX);
            const float y = onWindow(b.y + b.height / 2, a.min.y, shape.shown.y, shape.shown.height, 1080, middleY);

            // The mouse.
            const int before = clicks[i];
            Push(Mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y)));
            engine.Frame(1.0 / 60);
            EXPECT_TRUE(buttons[i]->IsPressed());
            Push(Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y)));
            engine.Frame(1.0 / 60);
            EXPECT_EQ(clicks[i], before + 1) << "a click at " << x << ", " << y;

            // A finger, whose place is a share of the window's size.
            SDL_Event finger{};
            finger.type = SDL_FINGERDOWN;
            finger.tfinger.fingerId = 7;
            finger.tfinger.x = x / static_cast<float>(shape.width);
            finger.tfinger.y = y / static_cast<float>(shape.height);
            Push(finger);
            engine.Frame(1.0 / 60);
            ASSERT_EQ(engine.Input().Touches().size(), 1u);
            const Rect placed = engine.Ui().Placed(*buttons[i]);
            EXPECT_NEAR(engine.Input().Touches().front().position.x, placed.x + placed.width / 2, 2);
            EXPECT_NEAR(engine.Input().Touches().front().position.y, placed.y + placed.height / 2, 2);
            finger.type = SDL_FINGERUP;
            Push(finger);
            engine.Frame(1.0 / 60);
            EXPECT_EQ(clicks[i], before + 2) << "a tap at " << x << ", " << y;
            engine.Frame(1.0 / 60);
        }
        // Nothing else was hit on the way.
        for (std::size_t i = 0; i < std::size(targets); ++i)
            EXPECT_EQ(clicks[i] % 2, 0) << targets[i].name;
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
