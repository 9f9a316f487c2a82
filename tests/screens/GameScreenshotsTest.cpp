// The game drawn by the desktop backend in a real X window (the suite runs under Xvfb), played
// from its start against the reference back end: the menu's home view, the level list, a level
// mid-run, paused, in a jump, at a hit, under the revive's fade and at its win, and the
// end-of-level screen, each shot at the reference canvas's own size and kept in
// the screenshot folder, and each checked for the widgets it must show: what an object adds
// to the picture is what changes when it is hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/Services.h"
#include "core/Services/IRuntimeCacheService.h"
#include "screens/Panels/MainScenePanelsHub.h"
#include "screens/Popups/MenuScenePopupsHub.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Player/Player.h"
#include "platform/Engine.h"
#include "platform/HostBridge.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/desktop/DesktopHostBridge.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/RecordingSystem.h"
#include "platform/sdl/SdlBackend.h"
#include "remote/RemoteConstants.h"
#include "support/Pictures.h"
#include "support/DevServerProcess.h"
#include "support/GameContent.h"
#include "tools/levels/ScriptedPlayer.h"
#include "support/TempFolder.h"

using namespace Source::Scripts;
using platform::Rect;

namespace Morvane::Tests {
namespace {

// The window's input with a scripted finger added: taps touch in the next frame and lift in
// the frame after, as the headless backend's do.
class ScriptedFinger final : public platform::IFrameBackend {
public:
    ScriptedFinger(platform::Engine& engine, platform::sdl::SdlBackend& window) : _engine(engine), _window(window) { _engine.SetBackend(this); }
    ~ScriptedFinger() override { _engine.SetBackend(&_window); }
    ScriptedFinger(const ScriptedFinger&) = delete;
    ScriptedFinger& operator=(const ScriptedFinger&) = delete;

    void Tap(platform::Vector2 at) { _pending.push_back({0, platform::TouchPhase::Began, at}); }
    void PressKey(platform::Key key) { _keys.push_back(key); }

    void PollInput() override
    {
        _window.PollInput();
        std::vector<platform::Touch> touches = _engine.Input().Touches();
        for (platform::Touch lifted : _down) {
            lifted.phase = platform::TouchPhase::Ended;
            touches.push_back(lifted);
        }
        _down = std::move(_pending);
        _pending.clear();
        touches.insert(touches.end(), _down.begin(), _down.end());
        _engine.Input().SetTouches(std::move(touches));
        if (!_keys.empty())
            _engine.Input().SetPressedKeys(std::exchange(_keys, {}));
    }
    void Render() override { _window.Render(); }

private:
    platform::Engine& _engine;
    platform::sdl::SdlBackend& _window;
    std::vector<platform::Touch> _pending;
    std::vector<platform::Touch> _down;
    std::vector<platform::Key> _keys;
};

// A window's size in pixels.
struct WindowShape {
    int width = 1920;
    int height = 1080;
};

void PrintTo(const WindowShape& shape, std::ostream* out) { *out << shape.width << " x " << shape.height; }

class GameScreenshotsTest : public ::testing::Test {
protected:
    // In a window of that size (the reference canvas's unless told), against the reference back
    // end or against an address where nothing answers; a development run offers the developer
    // tools.
    explicit GameScreenshotsTest(WindowShape windowShape = {}, bool backEndReachable = true, bool developmentRun = false)
        : shape(windowShape)
        , window{engine, {.title = "Morvane", .width = windowShape.width, .height = windowShape.height, .targetFrameRate = 60, .fontFile = MORVANE_TEST_FONT}}
        , game(engine, {.ExtraCaFile = "", .Preferences = nullptr, .DevelopmentRun = developmentRun})
    {
        platform::HostBridge::Install(std::make_shared<platform::desktop::DesktopHostBridge>(Remote::RemoteConstants::HostClass,
            std::map<std::string, std::string>{{"GetApiUrl", backEndReachable ? server.BaseUrl() : "http://127.0.0.1:9"}, {"GetAppVersion", "92"}, {"GetUserToken", server.TokenFor("player-1")}},
            nullptr));
        engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
        std::filesystem::create_directories(MORVANE_SCREENSHOT_DIR);
        game.Start();
    }
    ~GameScreenshotsTest() override
    {
        game.Leave();
        platform::HostBridge::Install(nullptr);
    }

    // Panels and popups open and close over 180 ms: a screen is shot once that is over.
    static constexpr int MotionFrames = 12;

    void Frame() { engine.Frame(1.0 / 60); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    bool RunUntil(const std::function<bool()>& condition, int frames = 60 * 60)
    {
        for (int i = 0; i < frames && !condition(); ++i) {
            Frame();
            // The back end's answers arrive between frames.
            usleep(300);
        }
        return condition();
    }
    int ShownScene()
    {
        const auto loaded = engine.Scenes().LoadedScenes();
        return loaded.size() == 1 ? loaded.front()->BuildIndex() : -1;
    }
    platform::SceneObject& Find(const std::string& path)
    {
        platform::SceneObject* object = nullptr;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            object = object ? object->FindChild(name) : engine.Scenes().ActiveScene()->FindRoot(name);
            if (!object)
                throw std::runtime_error("nothing at " + path);
            start = end + 1;
        }
        return *object;
    }
    template <class T>
    T& Find(const std::string& path)
    {
        T* component = Find(path).GetComponent<T>();
        if (!component)
            throw std::runtime_error("no such component at " + path);
        return *component;
    }
    // Where the element lies on this window's canvas.
    Rect Placed(const platform::UiElement& element) { return engine.Ui().Placed(element); }
    void Press(const std::string& path)
    {
        finger.Tap(Placed(Find<platform::UiElement>(path)).Center());
        Frames(3);
    }

    // The frame drawn now, as the window shows it; kept under the name when one is given. The
    // walk in the reference window runs beside the play from the start and keeps some screens
    // under the same names: each writes and reads back a file of its own, which then takes its
    // name whole (a rename), so neither reads the other's picture or one half-written.
    std::shared_ptr<platform::Texture> Shot(const std::string& name = "")
    {
        const std::filesystem::path folder = name.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(MORVANE_SCREENSHOT_DIR);
        const auto file = folder / (".morvane-shot-" + std::to_string(getpid()) + ".png");
        window.RequestScreenshot(file.string());
        Frame();
        EXPECT_EQ(window.ScreenshotWritten(), true);
        auto picture = platform::DecodeImage(ReadFile(file));
        std::error_code missing; // a shot not written has failed above
        if (name.empty())
            std::filesystem::remove(file, missing);
        else
            std::filesystem::rename(file, folder / name, missing);
        return picture;
    }
    // A rectangle of the canvas as the window's picture shows it.
    Rect OnWindow(const Rect& onCanvas)
    {
        const platform::ScreenFit& fit = engine.Screen().CurrentFit();
        const platform::Vector2 at = fit.ToScreen({onCanvas.x, onCanvas.y});
        return {at.x, at.y, onCanvas.width * fit.scale, onCanvas.height * fit.scale};
    }
    // What the object at the path adds to the picture within its own rectangle (or the area of
    // the canvas).
    int Shows(const std::string& path, std::optional<Rect> area = std::nullopt)
    {
        platform::SceneObject& object = Find(path);
        const Rect where = OnWindow(area ? *area : Placed(*object.GetComponent<platform::UiElement>()));
        object.SetActive(false);
        const auto without = Shot();
        object.SetActive(true);
        Frame();
        return ChangedPixels(*shot, *without, where);
    }
    // The share of the rectangle's pixels the object adds, from 0 to 1.
    double Covers(const std::string& path)
    {
        const Rect bounds = OnWindow(Placed(Find<platform::UiElement>(path)));
        return Shows(path) / static_cast<double>(bounds.width * bounds.height);
    }

    static std::string PathOf(const platform::SceneObject& object)
    {
        std::string path = object.Name();
        for (const platform::SceneObject* parent = object.Parent(); parent; parent = parent->Parent())
            path = parent->Name() + "/" + path;
        return path;
    }
    static bool Inside(const Rect& inner, const Rect& outer, float slack = 1)
    {
        return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack
            && inner.y + inner.height <= outer.y + outer.height + slack;
    }
    // Whether the element puts anything on the screen.
    static bool Drawn(const platform::UiElement& element)
    {
        if (platform::EffectiveAlpha(element) <= 0.01f || element.Bounds().width <= 0 || element.Bounds().height <= 0)
            return false;
        if (const auto* label = dynamic_cast<const platform::TextLabel*>(&element))
            return !label->Text().empty() && label->GetColor().a > 0;
        if (const auto* image = dynamic_cast<const platform::Image*>(&element))
            return image->GetSprite() || image->GetColor().a > 0;
        if (const auto* button = dynamic_cast<const platform::Button*>(&element))
            return button->CurrentLook().sprite || button->CurrentLook().color.a > 0;
        return true;
    }
    // What a player would find wrong with the screen on top (what is drawn after the last
    // picture that covers the whole screen): a label whose text leaves its box, two widgets that
    // overlap without one lying wholly on the other as its background, a widget that leaves the
    // screen, and a picture stretched out of its shape.
    std::vector<std::string> LayoutFaults()
    {
        std::vector<const platform::UiElement*> drawn;
        for (const platform::UiElement* element : engine.Ui().ElementsInDrawOrder())
            if (Drawn(*element))
                drawn.push_back(element);
        const Rect screen = engine.Screen().Visible();
        std::size_t top = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (dynamic_cast<const platform::Image*>(drawn[i]) && Inside(screen, Placed(*drawn[i]), 0))
                top = i;
        std::vector<std::string> faults;
        for (std::size_t i = top; i < drawn.size(); ++i) {
            const Rect placed = Placed(*drawn[i]);
            if (!Inside(placed, screen))
                faults.push_back(PathOf(drawn[i]->Owner()) + " leaves the screen");
            // A picture keeps the shape it was laid out with, or is repeated across its box.
            if (const auto* image = dynamic_cast<const platform::Image*>(drawn[i]); image && image->GetSprite() && !image->RepeatsAcross()
                && (std::abs(placed.width - image->Bounds().width) > 1 || std::abs(placed.height - image->Bounds().height) > 1))
                faults.push_back(PathOf(drawn[i]->Owner()) + " is stretched");
            const auto* label = dynamic_cast<const platform::TextLabel*>(drawn[i]);
            if (!label)
                continue;
            const auto text = window.TextOf(*label);
            if (!text || !text->fits || !Inside(text->bounds, placed))
                faults.push_back(PathOf(label->Owner()) + ": \"" + label->Text() + "\" leaves its box");
        }
        for (std::size_t i = top; i < drawn.size(); ++i)
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const Rect a = Placed(*drawn[i]);
                const Rect b = Placed(*drawn[j]);
                const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                const float down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                if (across > 1 && down > 1 && !Inside(a, b) && !Inside(b, a))
                    faults.push_back(PathOf(drawn[i]->Owner()) + " overlaps " + PathOf(drawn[j]->Owner()));
            }
        return faults;
    }
    // The screen as it stands, shot under the name and checked; it covers the window edge to
    // edge (none of the bars' black along its edges).
    void Check(const std::string& name)
    {
        Frames(MotionFrames);
        shot = Shot(ShotName(name));
        std::string faults;
        for (const std::string& fault : LayoutFaults())
            faults += "\n  " + fault;
        EXPECT_TRUE(faults.empty()) << name << ":" << faults;
        ASSERT_TRUE(shot);
        int bare = 0;
        auto black = [&](int x, int y) {
            const std::uint8_t* pixel = &shot->Pixels()[(static_cast<std::size_t>(y) * shot->Width() + x) * 4];
            return pixel[0] + pixel[1] + pixel[2] == 0;
        };
        for (int x = 0; x < shot->Width(); x += 8)
            bare += black(x, 0) + black(x, shot->Height() - 1);
        for (int y = 0; y < shot->Height(); y += 8)
            bare += black(0, y) + black(shot->Width() - 1, y);
        EXPECT_EQ(bare, 0) << name << ": bare edges";
    }
    // The screenshot's file name: at a window of another size than the reference canvas's, the
    // size follows the name ("menu-home-2400x1080.png").
    std::string ShotName(const std::string& name) const
    {
        if (shape.width == 1920 && shape.height == 1080)
            return name;
        return name.substr(0, name.rfind('.')) + "-" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png";
    }

    WindowShape shape;
    struct AudioDriver {
        AudioDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    } audioDriver;
    DevServerProcess server;
    TempFolder data;
    platform::Engine engine{[this] {
        platform::EngineDevices devices = platform::headless::Devices();
        devices.system = std::make_shared<platform::RecordingSystem>(data.Path());
        return devices;
    }(), GameContent()};
    platform::sdl::SdlBackend window;
    ScriptedFinger finger{engine, window};
    Infrastructure::Game game{engine};
    std::shared_ptr<platform::Texture> shot;
};

} // namespace

TEST_F(GameScreenshotsTest, TheMenuTheLevelListALevelAndItsEndShowTheirWidgets)
{
    // The menu's home view.
    ASSERT_TRUE(RunUntil([&] { return ShownScene() == 1; })) << "the menu";
    Frames(30);
    shot = Shot("menu-home.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 1920);
    EXPECT_GT(Covers("MainPanel/Title"), 0.05) << "the title";
    for (const char* button : {"MainPanel/PlayButton", "MainPanel/PromoCodesButton", "MainPanel/HelpButton", "MainPanel/ExitButton"})
        EXPECT_GT(Covers(button), 0.5) << button;
    for (int icon = 0; icon < 3; ++icon)
        EXPECT_GT(Covers("MainPanel/Lives/Icons/Icon" + std::to_string(icon)), 0.2) << "life " << icon;
    EXPECT_GT(Shows("MainPanel/Balance/Amount"), 200) << "the balance";
    // The switch's coloured square (its white frame hardly shows on the sky).
    EXPECT_GT(Covers("MainPanel/SoundSwitch/Toggle"), 0.3) << "the sound switch";
    EXPECT_GT(Shows("MainPanel/SoundSwitch/Caption"), 300) << "its caption";
    EXPECT_GT(Shows("MainPanel/LeaderboardPanel/Rows", Rect{1400, 460, 480, 480}), 3000) << "the leaderboard's rows";

    // The level list of the first stage: its name, its four levels (the first open), the
    // arrows and the coin bar.
    Press("MainPanel/PlayButton");
    ASSERT_TRUE(Find("Panels/LevelsPanel").IsActiveInHierarchy());
    Frames(10);
    shot = Shot("level-list.png");
    EXPECT_EQ(Find<platform::TextLabel>("Panels/LevelsPanel/StageName").Text(), "Солнечный город");
    EXPECT_GT(Covers("Panels/LevelsPanel/StageName"), 0.03) << "the stage's name";
    for (int level = 1; level <= 4; ++level)
        EXPECT_GT(Covers("Panels/LevelsPanel/LevelButtons/LevelButton" + std::to_string(level)), 0.15) << "level " << level;
    EXPECT_TRUE(Find<platform::Button>("Panels/LevelsPanel/LevelButtons/LevelButton1").Interactable());
    EXPECT_FALSE(Find<platform::Button>("Panels/LevelsPanel/LevelButtons/LevelButton2").Interactable());
    EXPECT_GT(Covers("Panels/LevelsPanel/NextStage"), 0.5);
    EXPECT_GT(Shows("Panels/LevelsPanel/TargetSlider", Rect{440, 780, 1280, 180}), 5000) << "the coin bar";

    // The first level, a second and a half after the first tap.
    Press("Panels/LevelsPanel/LevelButtons/LevelButton1");
    ASSERT_TRUE(RunUntil([&] { return ShownScene() == 2 && Infrastructure::Services::Container().IsRegistered<Main::Services::IJumpService>(); }));
    const auto jump = Infrastructure::Services::Container().Single<Main::Services::IJumpService>();
    const auto endLevel = Infrastructure::Services::Container().Single<Main::Services::IEndLevelService>();
    bool ended = false;
    const platform::Subscription end = endLevel->LevelEnded().Subscribe([&](Main::Levels::LevelResult) { ended = true; });
    const Main::Levels::LevelMap* map = nullptr;
    const Main::Player::Player* character = nullptr;
    for (const auto& root : engine.Scenes().ActiveScene()->Roots()) {
        map = map ? map : root->GetComponentInChildren<Main::Levels::LevelMap>(true);
        character = character ? character : root->GetComponentInChildren<Main::Player::Player>(true);
    }
    ASSERT_TRUE(map && character);
    Morvane::Levels::ScriptedPlayer player(*map);
    auto play = [&](int frames) {
        for (int i = 0; i < frames && !ended; ++i) {
            if (player.ShouldJump(character->Owner().Position().x, jump->IsGrounded()))
                finger.Tap({960, 600});
            Frame();
        }
    };
    finger.Tap({960, 600});
    Frame();
    play(90);
    engine.Time().SetTimeScale(0);
    shot = Shot("level-run.png");
    const platform::Vector3 at = character->Owner().Position();
    {
        platform::SceneObject& body = const_cast<platform::SceneObject&>(character->Owner());
        body.SetActive(false);
        const auto without = Shot();
        body.SetActive(true);
        Frame();
        EXPECT_GT(ChangedPixels(*shot, *without, {960 - 500 - 70, 540 - at.y * 100 - 90, 140, 180}), 2500) << "the character";
    }
    EXPECT_GT(Shows("LevelScreens/Hud/Title"), 800) << "the level's title";
    for (int icon = 0; icon < 3; ++icon)
        EXPECT_GT(Covers("LevelScreens/Hud/Lives/Icons/Icon" + std::to_string(icon)), 0.2) << "life " << icon;
    EXPECT_GT(Covers("LevelScreens/Hud/PauseButton"), 0.5);
    engine.Time().SetTimeScale(1);

    // Paused: the panel over the level, with its sound switch.
    Press("LevelScreens/Hud/PauseButton");
    Frames(MotionFrames);
    shot = Shot("level-paused.png");
    const std::string pause = "LevelScreens/Panels/PausePanel/";
    EXPECT_GT(Covers(pause + "Title"), 0.03) << "the title";
    EXPECT_EQ(Find(pause.substr(0, pause.size() - 1)).FindChild("DeveloperTools"), nullptr) << "a player's run has no developer tools";
    EXPECT_GT(Covers(pause + "SoundSwitch/Toggle"), 0.3) << "the sound switch";
    EXPECT_GT(Shows(pause + "SoundSwitch/Caption"), 300) << "its caption";
    for (const char* button : {"ResumeButton", "MenuButton"})
        EXPECT_GT(Covers(pause + button), 0.5) << button;
    Press(pause + "ResumeButton");
    Frames(200);

    // A jump, shot on its way up: the character stretched in its rising frames.
    ASSERT_TRUE(RunUntil([&] { return jump->IsGrounded(); }, 60 * 3));
    finger.Tap({960, 600});
    ASSERT_TRUE(RunUntil([&] { return !jump->IsGrounded() && jump->Velocity() > 0 && jump->Velocity() < 4; }, 60));
    shot = Shot("level-jump.png");
    EXPECT_EQ(character->Animator()->CurrentState(), "Air");

    // A hit: no taps until a hazard costs an attempt; the character flashes and is knocked
    // back, the view shakes, then the revive's fade covers the whole screen.
    std::optional<int> attemptsLeft;
    const platform::Subscription hit = endLevel->AttemptSpent().Subscribe([&](std::int32_t left) { attemptsLeft = left; });
    ASSERT_TRUE(RunUntil([&] { return attemptsLeft.has_value(); }, 60 * 30)) << "a hazard ahead";
    Frames(3);
    shot = Shot("level-hit.png");
    EXPECT_EQ(character->Animator()->CurrentState(), "Death");
    const auto& fade = Find<platform::SpriteRenderer>("Main Camera/Blackout");
    ASSERT_TRUE(RunUntil([&] { return fade.GetColor().a >= 0.7f; }, 60 * 4));
    shot = Shot("level-revive.png");
    {
        // Dark all over, edges and corners included.
        long brightness = 0;
        const auto& pixels = shot->Pixels();
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            brightness += pixels[i] + pixels[i + 1] + pixels[i + 2];
        EXPECT_LT(brightness / static_cast<long>(pixels.size() / 4 * 3), 90) << "the whole screen fades";
        for (const Rect corner : {Rect{0, 0, 40, 40}, Rect{1880, 0, 40, 40}, Rect{0, 1040, 40, 40}, Rect{1880, 1040, 40, 40}}) {
            const std::size_t pixel = (static_cast<std::size_t>(corner.y + 20) * 1920 + static_cast<std::size_t>(corner.x + 20)) * 4;
            EXPECT_LT(pixels[pixel] + pixels[pixel + 1] + pixels[pixel + 2], 3 * 90) << "a corner at " << corner.x << ", " << corner.y;
        }
    }
    ASSERT_TRUE(RunUntil([&] { return fade.GetColor().a <= 0 && jump->IsGrounded(); }, 60 * 10));
    Frames(60 * 4);

    // Played to its end: the end-of-level screen, its bar filled.
    play(60 * 90);
    ASSERT_TRUE(ended);
    // The win: the character's joy at the finish gate under confetti.
    Frames(20);
    engine.Time().SetTimeScale(0);
    shot = Shot("level-win.png");
    EXPECT_GT(Shows("Effects", Rect{0, 0, 1920, 1080}), 5000) << "the confetti";
    engine.Time().SetTimeScale(1);
    ASSERT_TRUE(RunUntil([&] { return Find("LevelScreens/Panels/EndLevelPanel").IsActiveInHierarchy(); }, 60 * 5));
    Frames(75);
    engine.Time().SetTimeScale(0);
    shot = Shot("end-of-level.png");
    const std::string panel = "LevelScreens/Panels/EndLevelPanel/";
    EXPECT_GT(Covers(panel + "Title"), 0.05) << "the title";
    EXPECT_GT(Shows(panel + "RunCoins"), 500) << "the coins of the run";
    EXPECT_GT(Shows(panel + "LevelCoins"), 200) << "the level's best";
    EXPECT_GT(Shows(panel + "Attempts"), 100) << "the attempts";
    for (const char* button : {"RestartButton", "NextLevelButton", "MenuButton"})
        EXPECT_GT(Covers(panel + button), 0.5) << button;
    EXPECT_GT(Shows(panel + "TargetSlider", Rect{540, 560, 880, 170}), 3000) << "the stage's coin bar";
}

// The phone shapes the game fills, from a 20:9 phone to a 4:3 tablet, and the reference canvas
// at its own size and smaller.
class EveryShapeTest : public GameScreenshotsTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    EveryShapeTest() : GameScreenshotsTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Windows, EveryShapeTest,
    ::testing::Values(WindowShape{2400, 1080}, WindowShape{1920, 1080}, WindowShape{2048, 1536}, WindowShape{1280, 720}),
    [](const ::testing::TestParamInfo<WindowShape>& shape) { return std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height); });

// Every screen and popup of the game, one after the other as a player meets them, in windows
// of each shape: each one covers the window edge to edge, its labels keep their text inside
// their boxes, its widgets keep to the screen and apart unless one is the other's background,
// and no picture is stretched. Each is shot beside the screenshots above (the reference size
// under the screen's name, the others with the window's size after it).
TEST_P(EveryShapeTest, EveryScreenKeepsItsTextInItsBoxesAndItsWidgetsApart)
{
    ASSERT_TRUE(RunUntil([&] { return ShownScene() == 1; })) << "the menu";
    Frames(30);
    Check("menu-home.png");
    finger.PressKey(platform::Key::Back);
    Frames(3);
    Check("menu-quit.png");
    Press("Popups/QuitConfirmationPopup/StayButton");

    Press("MainPanel/HelpButton");
    for (int page = 1; page <= 4; ++page) {
        Check("menu-help-" + std::to_string(page) + ".png");
        Press("Panels/InfoPanel/NextPage");
    }
    Press("Panels/InfoPanel/CloseButton");

    // The three codes of the shipped stages, as the back end hands them out.
    const auto cache = Infrastructure::Services::Container().Single<Services::IRuntimeCacheService>();
    std::vector<std::shared_ptr<Menu::Data::PromoCodeData>> codes;
    for (const char* value : {"MORVANE-CITY-10", "MORVANE-PARK-15", "MORVANE-NIGHT-20"}) {
        auto code = std::make_shared<Menu::Data::PromoCodeData>();
        code->Id = std::string(value);
        code->Value = std::string(value);
        code->Description = std::string("Скидка 15% на блендеры Morvane");
        code->ExternalLink = std::string("https://example.org/morvane/park");
        code->ExpireDate = platform::DateTime::FromParts(2027, 12, 31, 23, 59, 59, platform::DateTimeKind::Utc);
        codes.push_back(code);
    }
    cache->PlayerProgress()->CollectedPromoCodes = MakeArray(codes);
    Press("MainPanel/PromoCodesButton");
    Check("promo-codes.png");
    Press("Panels/PromoCodesPanel/Rows/PromoCodeView/InfoButton");
    Check("promo-code-details.png");
    Press("Popups/PromoCodeInfoPopup/CloseButton");
    Press("Panels/PromoCodesPanel/CloseButton");

    Press("MainPanel/PlayButton");
    Check("level-list.png");
    Find<Popups::MenuScenePopupsHub>("Popups/PopupsHub").Show(Popups::ParametrizedPopupType::StageReward, 150);
    Check("reward.png");
    Press("Popups/RewardPopup/CloseButton");

    // The first level: before the first tap, running, its help pages, paused, the ending.
    Press("Panels/LevelsPanel/LevelButtons/LevelButton1");
    ASSERT_TRUE(RunUntil([&] { return ShownScene() == 2 && Infrastructure::Services::Container().IsRegistered<Main::Services::IJumpService>(); }));
    Frames(10);
    Check("level-ready.png");
    finger.Tap({960, 600});
    Frames(30);
    Check("level-running.png");
    {
        // The view keeps the world's height and shows more across on a wider screen; the HUD
        // keeps as far from the screen's corners as from the reference canvas's.
        const Rect screen = engine.Screen().Visible();
        const float shapeOfWindow = std::clamp(static_cast<float>(shape.width) / static_cast<float>(shape.height), 4.0f / 3, 21.0f / 9);
        EXPECT_NEAR(engine.Screen().ViewWidth(), 10.8f * shapeOfWindow, 0.01f);
        const Rect pause = Placed(Find<platform::UiElement>("LevelScreens/Hud/PauseButton"));
        EXPECT_NEAR(screen.x + screen.width - (pause.x + pause.width), 40, 1) << "pause at the right";
        EXPECT_NEAR(pause.y - screen.y, 24, 1) << "pause at the top";
        const Rect life = Placed(Find<platform::UiElement>("LevelScreens/Hud/Lives/Icons/Icon0"));
        EXPECT_NEAR(life.x - screen.x, 40, 1) << "the lives at the left";
        EXPECT_NEAR(life.y - screen.y, 24, 1) << "the lives at the top";
    }
    Press("LevelScreens/Hud/HelpButton");
    auto& nextPage = Find<platform::UiElement>("LevelScreens/Panels/InfoPanel/NextPage");
    ASSERT_EQ(engine.Ui().HitTest(Placed(nextPage).Center()), &nextPage) << "the help lies over the pause panel it opened";
    for (int page = 1; page <= 3; ++page) {
        Check("level-help-" + std::to_string(page) + ".png");
        Press("LevelScreens/Panels/InfoPanel/NextPage");
    }
    Press("LevelScreens/Panels/InfoPanel/CloseButton");
    Press("LevelScreens/Hud/PauseButton");
    Check("level-paused.png");
    auto& panels = Find<Panels::MainScenePanelsHub>("LevelScreens/Panels/PanelsHub");
    panels.OpenEndingPanel();
    Check("ending.png");
    panels.CloseEndingPanel();
    Press("LevelScreens/Panels/PausePanel/ResumeButton");
    Frames(200);

    // Its end after a win, and after a loss on the next try.
    Infrastructure::Services::Container().Single<Main::Services::IEndLevelService>()->WinLevel();
    ASSERT_TRUE(RunUntil([&] { return Find("LevelScreens/Panels/EndLevelPanel").IsActiveInHierarchy(); }, 60 * 5));
    Frames(75);
    Check("end-of-level-win.png");
    Press("LevelScreens/Panels/EndLevelPanel/RestartButton");
    ASSERT_TRUE(RunUntil([&] { return !Infrastructure::Services::Container().IsRegistered<Main::Services::IJumpService>(); }));
    ASSERT_TRUE(RunUntil([&] { return ShownScene() == 2 && Infrastructure::Services::Container().IsRegistered<Main::Services::IJumpService>(); }));
    Frames(10);
    finger.Tap({960, 600});
    Frames(10);
    Infrastructure::Services::Container().Single<Main::Services::IEndLevelService>()->LoseLevel();
    ASSERT_TRUE(RunUntil([&] { return Find("LevelScreens/Panels/EndLevelPanel").IsActiveInHierarchy(); }, 60 * 5));
    Frames(75);
    Check("end-of-level-loss.png");
}

class DevelopmentRunTest : public GameScreenshotsTest {
protected:
    DevelopmentRunTest() : GameScreenshotsTest({}, true, true) {}
};

// A development run: the pause panel offers the development-mode switch and the buttons that
// end the level, laid out with the rest; the win button ends the run as a win.
TEST_F(DevelopmentRunTest, ThePausePanelOffersTheDeveloperTools)
{
    ASSERT_TRUE(RunUntil([&] { return ShownScene() == 1; })) << "the menu";
    Frames(10);
    Press("MainPanel/PlayButton");
    Press("Panels/LevelsPanel/LevelButtons/LevelButton1");
    ASSERT_TRUE(RunUntil([&] { return ShownScene() == 2 && Infrastructure::Services::Container().IsRegistered<Main::Services::IJumpService>(); }));
    Frames(10);
    finger.Tap({960, 600});
    Frames(20);
    Press("LevelScreens/Hud/PauseButton");
    Check("level-paused-development.png");
    const std::string tools = "LevelScreens/Panels/PausePanel/DeveloperTools/";
    for (const char* button : {"WinButton", "WinWithoutCoinsButton", "LoseButton"})
        EXPECT_GT(Covers(tools + button), 0.5) << button;
    EXPECT_GT(Covers(tools + "DevelopmentMode/Toggle"), 0.3) << "the development-mode switch";
    Press(tools + "WinButton");
    ASSERT_TRUE(RunUntil([&] { return Find("LevelScreens/Panels/EndLevelPanel").IsActiveInHierarchy(); }, 60 * 5));
    EXPECT_EQ(Find<platform::TextLabel>("LevelScreens/Panels/EndLevelPanel/Title").Text(), "Уровень пройден!");
}

class OfflineStartTest : public GameScreenshotsTest {
protected:
    OfflineStartTest() : GameScreenshotsTest({}, false) {}
};

// A first start that reaches neither the back end nor a save on the device asks to try again.
TEST_F(OfflineStartTest, TheRetryPanelKeepsItsTextInItsBoxesAndItsWidgetsApart)
{
    ASSERT_TRUE(RunUntil([&] { return ShownScene() == 0 && Find("RetryPanel").IsActiveInHierarchy(); }));
    Check("retry.png");
}

} // namespace Morvane::Tests
