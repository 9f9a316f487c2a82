#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/LogCapture.h"
#include "platform/sdl/SdlBackend.h"
#include "support/TempFolder.h"

using namespace platform;

namespace {

// Writes down the life-cycle steps it is given.
class LifeCycleWatcher : public Component {
public:
    std::vector<std::string> seen;

protected:
    void OnAppFocus(bool focused) override { seen.push_back(focused ? "focused" : "unfocused"); }
    void OnAppPause(bool paused) override { seen.push_back(paused ? "paused" : "resumed"); }
};

SDL_Event App(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event Window(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// The real backend on SDL's dummy video driver, its frames timed on a clock of the test's.
class SdlLifeCycleTest : public ::testing::Test {
protected:
    SdlLifeCycleTest()
    {
        engine.Scenes().Register(0, "Level", [](Scene&) {});
        engine.Scenes().LoadScene(0);
        engine.Frame(1.0 / 60);
        watcher = &engine.CreateObject("Watcher").AddComponent<LifeCycleWatcher>();
    }

    // SDL's events of one moment, then a frame, which reads them.
    void Deliver(const std::vector<SDL_Event>& events)
    {
        for (SDL_Event event : events)
            SDL_PushEvent(&event);
        engine.Frame(1.0 / 60);
    }

    struct DummyVideo {
        DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    } dummyVideo;
    FramePacer::Clock::time_point now{};
    Engine engine{headless::Devices()};
    sdl::SdlBackend backend{engine, {.title = "Morvane life cycle", .width = 480, .height = 270, .targetFrameRate = 60, .fontFile = MORVANE_TEST_FONT},
        FramePacer::TimeSource{[this] { return now; }, [this](FramePacer::Clock::time_point due) { now = due; }}};
    LifeCycleWatcher* watcher = nullptr;
};

} // namespace

// How SDL 2 reports the phone's activity leaving and coming back (the focus of its window comes
// from another thread than the pause and may arrive on either side of it), the desktop's
// window, and the events that repeat a change: the game hears each change once, focus lost
// before the pause, the resume before the focus.
TEST_F(SdlLifeCycleTest, EachChangeReachesTheGameOnceAndInOrder)
{
    struct Case {
        const char* what;
        std::vector<std::vector<SDL_Event>> moments;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"the activity paused and resumed",
            {{Window(SDL_WINDOWEVENT_FOCUS_LOST)},
                {Window(SDL_WINDOWEVENT_HIDDEN), Window(SDL_WINDOWEVENT_MINIMIZED), App(SDL_APP_WILLENTERBACKGROUND),
                    App(SDL_APP_DIDENTERBACKGROUND)},
                {App(SDL_APP_WILLENTERFOREGROUND), App(SDL_APP_DIDENTERFOREGROUND), Window(SDL_WINDOWEVENT_RESTORED)},
                {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}},
            {"unfocused", "paused", "resumed", "focused"}},
        {"the pause reported before the focus, the focus back before the foreground",
            {{App(SDL_APP_WILLENTERBACKGROUND)}, {App(SDL_APP_DIDENTERBACKGROUND), Window(SDL_WINDOWEVENT_FOCUS_LOST)},
                {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}, {App(SDL_APP_WILLENTERFOREGROUND)},
                {App(SDL_APP_DIDENTERFOREGROUND), Window(SDL_WINDOWEVENT_RESTORED)}},
            {"unfocused", "paused", "resumed", "focused"}},
        {"back in the foreground while a dialog of the system still has the focus",
            {{Window(SDL_WINDOWEVENT_FOCUS_LOST), App(SDL_APP_DIDENTERBACKGROUND)}, {App(SDL_APP_DIDENTERFOREGROUND)},
                {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}},
            {"unfocused", "paused", "resumed", "focused"}},
        {"a dialog over the game, which keeps running",
            {{Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {Window(SDL_WINDOWEVENT_FOCUS_GAINED)}}, {"unfocused", "focused"}},
        {"the desktop's window minimised and restored",
            {{Window(SDL_WINDOWEVENT_MINIMIZED)}, {Window(SDL_WINDOWEVENT_RESTORED)}}, {"unfocused", "paused", "resumed", "focused"}},
        {"changes reported twice",
            {{Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_LOST), App(SDL_APP_DIDENTERBACKGROUND),
                 App(SDL_APP_DIDENTERBACKGROUND)},
                {App(SDL_APP_DIDENTERFOREGROUND), App(SDL_APP_DIDENTERFOREGROUND), Window(SDL_WINDOWEVENT_FOCUS_GAINED),
                    Window(SDL_WINDOWEVENT_FOCUS_GAINED)}},
            {"unfocused", "paused", "resumed", "focused"}},
        {"window events that are no change of the life cycle",
            {{Window(SDL_WINDOWEVENT_MOVED), Window(SDL_WINDOWEVENT_EXPOSED), Window(SDL_WINDOWEVENT_HIDDEN),
                Window(SDL_WINDOWEVENT_SHOWN), Window(SDL_WINDOWEVENT_FOCUS_GAINED), Window(SDL_WINDOWEVENT_RESTORED)}},
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        watcher->seen.clear();
        for (const auto& moment : c.moments)
            Deliver(moment);
        EXPECT_EQ(watcher->seen, c.expected);
        EXPECT_FALSE(engine.QuitRequested());
    }
}

// Android's onDestroy: the game pauses as it does on leaving, and the frame loop ends.
TEST_F(SdlLifeCycleTest, TheSystemEndingTheApplicationPausesTheGameAndEndsTheLoop)
{
    Deliver({App(SDL_APP_TERMINATING)});
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"unfocused", "paused"}));
    EXPECT_TRUE(engine.QuitRequested());
}

// A level's timers run on game time: ten minutes away must not arrive as one frame of ten
// minutes (a countdown would be over, every waiting routine done at once).
TEST_F(SdlLifeCycleTest, TheTimeAwayIsNoFrameTime)
{
    backend.WaitForNextFrame();
    Deliver({Window(SDL_WINDOWEVENT_FOCUS_LOST), App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_DIDENTERBACKGROUND)});
    EXPECT_NEAR(backend.WaitForNextFrame(), 1.0 / 60, 1e-6);
    // SDL holds the loop inside its event poll while the activity is away.
    now += std::chrono::minutes(10);
    Deliver({App(SDL_APP_WILLENTERFOREGROUND), App(SDL_APP_DIDENTERFOREGROUND), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_NEAR(backend.WaitForNextFrame(), 1.0 / 60, 1e-6);
    EXPECT_NEAR(backend.WaitForNextFrame(), 1.0 / 60, 1e-6);
}

// Low memory lets the drawing's textures go and a reset graphics device has lost them: either
// way the next frames are drawn as before, pictures and text made again.
TEST_F(SdlLifeCycleTest, AfterLowMemoryOrALostGraphicsDeviceTheFrameIsDrawnAsBefore)
{
    Morvane::Tests::TempFolder folder;
    engine.CreateObject("Camera").AddComponent<Camera>().SetBackgroundColor({0, 0, 0.5f, 1});
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), {255, 128, 0, 255});
    auto& sprite = engine.CreateObject("Square").AddComponent<SpriteRenderer>();
    sprite.SetSprite(std::make_shared<Sprite>("square", std::make_shared<Texture>(4, 4, std::move(rgba)), 4, 4, 4.0f));
    auto& label = engine.CreateObject("Label").AddComponent<TextLabel>();
    label.SetText("Уровень 1");
    label.SetBounds({100, 100, 800, 200});

    auto screenshot = [&](const std::string& name) {
        const std::string file = (folder.Path() / name).string();
        backend.RequestScreenshot(file);
        engine.Frame(1.0 / 60);
        EXPECT_EQ(backend.ScreenshotWritten(), true);
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    };
    const std::string before = screenshot("before.png");
    LogCapture log;
    for (Uint32 event : {Uint32{SDL_APP_LOWMEMORY}, Uint32{SDL_RENDER_DEVICE_RESET}, Uint32{SDL_RENDER_TARGETS_RESET}}) {
        SCOPED_TRACE(event);
        Deliver({App(event)});
        EXPECT_EQ(screenshot("after.png"), before);
    }
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"The system is short of memory: the drawing's textures are released"}));
    EXPECT_TRUE(watcher->seen.empty()) << "none of them pauses the game";
    EXPECT_FALSE(engine.QuitRequested());
}
