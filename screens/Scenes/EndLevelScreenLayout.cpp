/*
 * Builds the result screen of a level and then wires up the level's buttons, in two calls that the
 * main scene's layout makes in that order. The first call creates the labels, the coin bar and the
 * buttons, gives the panel component pointers to what it has to fill in, and returns the panel
 * with its buttons. The second call needs that result, both hubs and the other screens' buttons,
 * so it comes after all of them are laid out. No tap handler is attached here: the buttons are
 * handed on to components as plain pointers to objects of the scene.
 */
#include "screens/Scenes/EndLevelScreenLayout.h"

#include <string>

#include "screens/Main/UI/EndLevelPanelOpener.h"
#include "screens/Main/UI/LevelBackKey.h"
#include "screens/Main/UI/LevelRunFeedback.h"
#include "screens/Main/UI/MainSceneButtons.h"
#include "screens/Main/UI/PauseOnLeaving.h"
#include "screens/Menu/TargetSlider.h"
#include "screens/Scenes/CanvasBuilder.h"
#include "screens/Scenes/LayoutPalette.h"
#include "screens/Scenes/LoadingScreenLayout.h"
#include "screens/Scenes/MainSceneLayout.h"

namespace Source::Scripts::Scenes {
namespace {

using platform::Color;
using platform::Rect;
using platform::SceneObject;
using Palette::Ink;
using Palette::White;
using Palette::Accent;

constexpr Color Shade{0, 0, 0, 0.35f};
// Centred on the 1920 x 1080 canvas: (1920 - 1000) / 2 = 460 and (1080 - 900) / 2 = 90. The bounds
// below are canvas positions too, not offsets from the sheet, so they have to be moved along with
// it; only the title's band is derived from it.
constexpr Rect SheetBounds{460, 90, 1000, 900};
constexpr Rect TitleBounds = CanvasBuilder::HeaderBand(SheetBounds);
constexpr Rect RunCoinsIcon{700, 290, 110, 110};
// Shares the icon's middle line, 285 + 60 = 290 + 55 = 345, and starts 20 past the icon's right
// edge at 810.
constexpr Rect RunCoinsBounds{830, 285, 400, 120};
constexpr Rect LevelCoinsCaption{540, 420, 520, 70};
constexpr Rect LevelCoinsBounds{1060, 420, 320, 70};
constexpr Rect AttemptsCaption{540, 495, 520, 70};
constexpr Rect AttemptsBounds{1060, 495, 320, 70};
constexpr Rect BarCaption{540, 585, 700, 60};
// Ends at 1240, 20 short of the value text, and shares its middle line at 675.
constexpr Rect MainFillBounds{540, 650, 700, 50};
constexpr Rect BarTextBounds{1260, 635, 140, 80};
// The three buttons, 280 wide with gaps of 30, span 510 to 1410. That leaves 50 of the sheet at
// either side and 50 below, 940 against 990.
constexpr Rect RestartBounds{510, 820, 280, 120};
constexpr Rect NextLevelBounds{820, 820, 280, 120};
constexpr Rect MenuBounds{1130, 820, 280, 120};
constexpr float EndLevelPanelOpenDelay = 2;
constexpr float SliderFillTime = 1;

} // namespace

EndLevelScreen LayOutEndLevelScreen(platform::Scene& scene, SceneObject& panels)
{
    const CanvasBuilder build(scene);
    EndLevelScreen screen;
    SceneObject& panel = build.Object(std::string(EndLevelPanelName), &panels);
    auto& background = build.Backdrop("Background", "", panel);
    build.ScreenFill("Shade", Shade, panel, false);
    build.Picture("Sheet", "Sprites/Interface/panel", SheetBounds, panel);
    auto& title = build.Label("Title", "", TitleBounds, 72, Accent, panel);
    build.Picture("CoinIcon", "Sprites/Interface/icon-coins", RunCoinsIcon, panel).SetRaycastTarget(false);
    auto& runCoins = build.Label("RunCoins", "", RunCoinsBounds, 96, Ink, panel, platform::TextAlignment::Left);
    build.Label("LevelCoinsCaption", "Лучший результат:", LevelCoinsCaption, 48, Ink, panel, platform::TextAlignment::Left);
    auto& levelCoins = build.Label("LevelCoins", "", LevelCoinsBounds, 56, Ink, panel, platform::TextAlignment::Right);
    build.Label("AttemptsCaption", "Попыток:", AttemptsCaption, 48, Ink, panel, platform::TextAlignment::Left);
    auto& attempts = build.Label("Attempts", "", AttemptsBounds, 56, Ink, panel, platform::TextAlignment::Right);

    SceneObject& bar = build.Object("TargetSlider", &panel);
    build.Label("Caption", "Монеты этапа", BarCaption, 40, Ink, bar, platform::TextAlignment::Left);
    // Both sliders get the same bounds, so a given value falls at the same place on the fill and
    // on the mark.
    auto& mainFill = build.Element<platform::Slider>("MainFill", MainFillBounds, bar);
    // The target is a mark across the bar, where the fill has to reach.
    auto& targetFill = build.Element<platform::Slider>("TargetFill", MainFillBounds, bar);
    targetFill.SetLook(platform::Slider::Look::Mark);
    auto& barText = build.Label("Value", "0%", BarTextBounds, 52, Ink, bar, platform::TextAlignment::Left);
    // Added after its three parts because it takes their addresses; the panel component below
    // takes this one in the same way.
    auto& slider = bar.AddComponent<Menu::TargetSlider>(Menu::TargetSlider::Parts{.MainFill = &mainFill, .TargetFill = &targetFill, .ValueText = &barText});

    screen.Restart = &build.CaptionedButton("RestartButton", "Заново", RestartBounds, panel, 48);
    screen.NextLevel = &build.CaptionedButton("NextLevelButton", "Дальше", NextLevelBounds, panel, 48);
    screen.BackToMenu = &build.CaptionedButton("MenuButton", "В меню", MenuBounds, panel, 48);
    // Goes on the panel last, when everything it points to exists. The title label starts empty
    // and both wordings are passed in, so the choice between win and loss is left to the
    // component.
    screen.Panel = &panel.AddComponent<Main::UI::EndLevelPanel>(Main::UI::EndLevelPanel::Parts{
        .Background = &background,
        .Title = &title,
        .WinTitle = "Уровень пройден!",
        .LossTitle = "Уровень не пройден",
        .CoinsCollected = &runCoins,
        .CoinsCollectedOnLevel = &levelCoins,
        .AttemptsCount = &attempts,
        .TargetSlider = &slider,
        .SliderFillTime = SliderFillTime,
    });
    panel.SetActive(false);
    return screen;
}

void LayOutLevelButtons(platform::Scene& scene, SceneObject& screens, Panels::MainScenePanelsHub& panelsHub, Popups::MainScenePopupsHub& popupsHub,
    const EndLevelScreen& endLevelScreen, const LevelScreenButtons& buttons)
{
    const CanvasBuilder build(scene);
    // A root of its own, laid out after the level's screens: drawn over them, and taking the
    // taps meant for them while a switch runs.
    SceneObject& loading = LayOutLoadingScreen(scene, false);

    // Holds the level's components apart from the panels, which start inactive; the opener in
    // particular must not sit on the panel it is there to open.
    SceneObject& root = build.Object(std::string(MainSceneButtonsName), &screens);
    root.AddComponent<Main::UI::EndLevelPanelOpener>(
        Main::UI::EndLevelPanelOpener::Parts{
            .PanelsHub = &panelsHub, .EndLevelPanel = endLevelScreen.Panel, .EndLevelPanelOpenDelay = EndLevelPanelOpenDelay});
    // Copied because the caller's list is const. The main scene sends it with Leave alone, so the
    // binder receives two buttons: Leave and the end screen's own. FailureBackToMenu is not added;
    // here it goes only to the Back key.
    std::vector<platform::Button*> backToMenu = buttons.BackToMenu;
    backToMenu.push_back(endLevelScreen.BackToMenu);
    root.AddComponent<Main::UI::MainSceneButtons>(Main::UI::MainSceneButtons::Parts{
        .LoadingScreen = &loading,
        .MainScenePanelsHub = &panelsHub,
        .InfoPanelOpenButtons = {buttons.InfoOpen},
        .InfoPanelCloseButtons = {buttons.InfoClose},
        .PausePanelOpenButtons = {buttons.PauseOpen},
        .PausePanelCloseButtons = {buttons.PauseClose},
        .BackToMenuButtons = backToMenu,
        .RestartButtons = {endLevelScreen.Restart},
        .NextLevelButtons = {endLevelScreen.NextLevel},
        .EndingPanelCloseButtons = {buttons.EndingClose},
    });
    // Leave reaches two components: this one, and the binder above through the BackToMenu list.
    root.AddComponent<Main::UI::LevelRunFeedback>(Main::UI::LevelRunFeedback::Parts{
        .StartHint = buttons.StartHint, .AskToLeave = buttons.AskToLeave, .Leave = buttons.Leave, .MainScenePopupsHub = &popupsHub});
    // Kept by reference because the Back key below takes its address, so it has to be created
    // first.
    auto& pauseOnLeaving = root.AddComponent<Main::UI::PauseOnLeaving>(
        Main::UI::PauseOnLeaving::Parts{.MainScenePanelsHub = &panelsHub, .MainScenePopupsHub = &popupsHub});
    // A root of its own: the key still works when the level's screens are hidden because the
    // level could not be opened.
    build.Object("LevelBackKey", nullptr).AddComponent<Main::UI::LevelBackKey>(Main::UI::LevelBackKey::Parts{
        .MainScenePanelsHub = &panelsHub, .MainScenePopupsHub = &popupsHub, .PauseOnLeaving = &pauseOnLeaving, .LoadingScreen = &loading,
        .FailureBackToMenu = buttons.FailureBackToMenu, .EndLevelBackToMenu = endLevelScreen.BackToMenu});
}

} // namespace Source::Scripts::Scenes
