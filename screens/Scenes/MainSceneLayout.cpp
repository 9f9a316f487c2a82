#include "screens/Scenes/MainSceneLayout.h"

#include <memory>
#include <string>
#include <vector>

#include "gameplay/Infrastructure/MainSceneBootStrap.h"
#include "gameplay/Effects/LevelEffects.h"
#include "gameplay/Motion/SmoothFollow.h"
#include "gameplay/Other/Blackout.h"
#include "gameplay/Other/CountdownTimer.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"
#include "remote/UrlOpenButton.h"
#include "core/Services.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "screens/Hacks/DevelopmentModeToggle.h"
#include "screens/Hacks/SkipLevelButtons.h"
#include "screens/Main/UI/AttemptsDisplay.h"
#include "screens/Panels/EndingPanel.h"
#include "screens/Panels/InfoPanel.h"
#include "screens/Panels/MainScenePanelsHub.h"
#include "screens/Panels/PausePanel.h"
#include "screens/Panels/SwitchablePanel.h"
#include "screens/Popups/MainScenePopupsHub.h"
#include "screens/Scenes/CanvasBuilder.h"
#include "screens/Scenes/EndLevelScreenLayout.h"
#include "screens/Main/UI/BalanceDisplay.h"
#include "screens/Scenes/HudLayout.h"
#include "screens/Scenes/PromoCodePopupLayout.h"
#include "screens/Scenes/LayoutPalette.h"
#include "screens/Scenes/SoundSwitchLayout.h"

namespace Source::Scripts::Scenes {
namespace {

using platform::Color;
using platform::Rect;
using platform::SceneObject;
using Palette::Ink;
using Palette::White;
using Palette::Accent;
using Palette::Dim;

// The world, in metres. The camera keeps the character this far left of the view's middle
// (the view is 19.2 m wide), at the height of the maps' middle line.
constexpr platform::Vector3 CameraOffset{5, 0, -10};
constexpr Color SkyColour{0.53f, 0.81f, 0.92f, 1};
// The revive's blackout is one black square on the camera, stretched far beyond the view of
// any screen shape, so the whole screen fades.
constexpr platform::Vector3 BlackoutScale{100, 50, 1};
constexpr float BlackoutFadeSeconds = 0.3f;

// The interface, on the 1920 x 1080 canvas.
constexpr Color CountdownColour{0.1f, 0.2f, 0.55f, 1};
constexpr Rect TitleBounds{560, 20, 800, 80};
constexpr float LivesTop = 24;
constexpr float AttemptsTop = 100;
constexpr float BalanceTop = 176;
constexpr Rect HealthTimerBounds{270, 24, 240, 64};
constexpr Rect HelpButtonBounds{1620, 24, 120, 120};
constexpr Rect PauseButtonBounds{1760, 24, 120, 120};
constexpr Rect CountdownBounds{660, 290, 600, 400};
// Up in the sky, clear of the character waiting at the start.
constexpr Rect StartHintBounds{460, 330, 1000, 100};
constexpr Rect QuestionBounds{560, 240, 800, 600};
constexpr Rect PanelBounds{510, 150, 900, 780};
constexpr Rect PanelTitleBounds = CanvasBuilder::HeaderBand(PanelBounds);
constexpr Rect PanelTextBounds{590, 340, 740, 280};
constexpr Rect PanelMiddleButton{560, 480, 800, 120};
constexpr Rect PanelLowerButton{560, 630, 800, 120};
// The sound switch between the pause panel's title and its buttons; in a development run the
// development-mode switch beside it and the buttons that end the level under the others.
constexpr Rect SoundSwitchBounds{820, 350, 280, 90};
constexpr Rect DevelopmentSoundSwitchBounds{600, 350, 280, 90};
constexpr Rect DevelopmentModeBounds{960, 350, 380, 90};
constexpr float SkipButtonsTop = 775;

// The help pages, in reading order.
const char* const HelpPages[] = {
    "Коснитесь экрана, чтобы начать забег: дальше герой бежит сам.",
    "Каждое касание — прыжок. Перепрыгивайте препятствия и ямы: у вас три попытки на уровень.",
    "Собирайте монеты и открывайте коробки: в них жизни, монеты и промокоды Morvane.",
};

// What the player reads when a level cannot be opened (the log has the reason).
constexpr const char* FailureText = "Не удалось открыть уровень. Вернитесь в меню и попробуйте ещё раз.";

// Where the ending panel's buttons lead.
constexpr const char* GooglePlayUrl = "https://play.google.com/store/apps/details?id=com.plexa.morvane";
constexpr const char* AppStoreUrl = "https://apps.apple.com/app/morvane/id6446000000";
constexpr const char* TelegramUrl = "https://t.me/morvane";

// The shared vocabulary, and the level's own panels' sheet.
class Builder : public CanvasBuilder {
public:
    using CanvasBuilder::CanvasBuilder;

    // A panel's dimmed screen and its sheet.
    void Sheet(SceneObject& panel) const
    {
        ScreenFill("Dim", Dim, panel);
        Picture("Sheet", "Sprites/Interface/panel", PanelBounds, panel);
    }
};

// The buttons of the level's own screens, for the component that binds them.
struct LevelButtons {
    platform::Button* PauseOpen = nullptr;
    platform::Button* PauseClose = nullptr;
    platform::Button* InfoOpen = nullptr;
    platform::Button* InfoClose = nullptr;
    platform::Button* AskToLeave = nullptr;
    platform::Button* Leave = nullptr;
    platform::Button* EndingClose = nullptr;
    SceneObject* StartHint = nullptr;
};

struct World {
    Main::Other::SmoothFollow* SmoothFollow = nullptr;
    SceneObject* BackgroundContainer = nullptr;
    platform::Template SegmentTemplate;
    Main::Other::Blackout* Blackout = nullptr;
    Main::Effects::LevelEffects* Effects = nullptr;
};

World LayOutWorld(const Builder& build)
{
    World world;
    SceneObject& camera = build.Object("Main Camera", nullptr);
    camera.AddComponent<platform::Camera>().SetBackgroundColor(SkyColour);
    world.SmoothFollow = &camera.AddComponent<Main::Other::SmoothFollow>(CameraOffset);

    world.BackgroundContainer = &build.Object("Background", nullptr);
    world.SegmentTemplate = platform::Template{"BackgroundSegment", [](SceneObject& segment) {
                                                    segment.AddComponent<platform::SpriteRenderer>().SetLayer(platform::SortingLayer::Background);
                                                }};

    SceneObject& effects = build.Object("Effects", nullptr);
    auto effect = [&](const char* name) { return build.Store().LoadSprite(std::string("Sprites/Effects/") + name); };
    world.Effects = &effects.AddComponent<Main::Effects::LevelEffects>(
        Main::Effects::LevelEffects::Sprites{
            effect("sparkle"), effect("particle"), effect("dust"), effect("confetti"), build.Store().LoadSprite("Sprites/Level/coin")},
        camera.GetHandle());

    SceneObject& blackout = build.Object("Blackout", &camera);
    blackout.SetLocalScale(BlackoutScale);
    auto& sprite = blackout.AddComponent<platform::SpriteRenderer>();
    sprite.SetSprite(build.Store().LoadSprite("Sprites/Effects/blackout"));
    sprite.SetLayer(platform::SortingLayer::Effects);
    sprite.SetColor({1, 1, 1, 0});
    world.Blackout = &blackout.AddComponent<Main::Other::Blackout>(BlackoutFadeSeconds, std::vector<platform::SpriteRenderer*>{&sprite});
    return world;
}

struct Hud {
    platform::TextLabel* Title = nullptr;
    // Every text of the displays that stands on the sky (not the buttons' captions).
    std::vector<platform::TextLabel*> SkyTexts;
    HudLayout::Balance Balance;
    Main::Other::CountdownTimer* Countdown = nullptr;
};

Hud LayOutHud(const Builder& build, SceneObject& screens, LevelButtons& buttons)
{
    Hud hud;
    SceneObject& root = build.Object("Hud", &screens);
    // The level's title at the screen's top, the lives, attempts and balance at its top left,
    // help and pause at its top right; the start hint and the countdown in the middle.
    hud.Title = &build.Label("Title", "", TitleBounds, 52, Ink, root);
    CanvasBuilder::Anchor(hud.Title->Owner(), platform::Anchoring::Top());

    CanvasBuilder::Anchor(HudLayout::LayOutLives(build, LivesTop, HealthTimerBounds, root), platform::Anchoring::TopLeft());
    SceneObject& attempts = CanvasBuilder::Anchor(build.Object("Attempts", &root), platform::Anchoring::TopLeft());
    attempts.AddComponent<Main::UI::AttemptsDisplay>(Main::UI::AttemptsDisplay::Parts{
        .AttemptsImages = HudLayout::LayOutIconRow(build, "Icons", "Sprites/Interface/icon-attempts", AttemptsTop, attempts),
        .AttemptFull = build.Store().LoadSprite("Sprites/Interface/icon-attempts"),
        .AttemptLost = build.Store().LoadSprite("Sprites/Interface/icon-attempts-lost")});
    hud.Balance = HudLayout::LayOutBalance(build, BalanceTop, root);
    CanvasBuilder::Anchor(*hud.Balance.Root, platform::Anchoring::TopLeft());

    buttons.InfoOpen = &build.IconButton("HelpButton", "help", HelpButtonBounds, root);
    CanvasBuilder::Anchor(buttons.InfoOpen->Owner(), platform::Anchoring::TopRight());
    buttons.PauseOpen = &build.IconButton("PauseButton", "pause", PauseButtonBounds, root);
    CanvasBuilder::Anchor(buttons.PauseOpen->Owner(), platform::Anchoring::TopRight());
    buttons.StartHint = &build.Label("StartHint", "Нажмите, чтобы начать", StartHintBounds, 72, Ink, root).Owner();
    for (platform::TextLabel* text : root.GetComponentsInChildren<platform::TextLabel>(true))
        if (!text->Owner().Parent() || !text->Owner().Parent()->GetComponent<platform::Button>())
            hud.SkyTexts.push_back(text);

    // Hidden until a resume counts down.
    SceneObject& countdown = build.Object("Countdown", &screens);
    auto& countdownText = build.Label("Seconds", "", CountdownBounds, 280, CountdownColour, countdown);
    hud.Countdown = &countdown.AddComponent<Main::Other::CountdownTimer>(countdownText, nullptr);
    countdown.SetActive(false);
    return hud;
}

Panels::InfoPanel& LayOutHelpPanel(const Builder& build, SceneObject& panels, LevelButtons& buttons)
{
    SceneObject& panel = build.Object("InfoPanel", &panels);
    build.Sheet(panel);
    build.Label("Title", "Как играть", PanelTitleBounds, 60, Accent, panel);
    std::vector<SceneObject*> pages;
    for (std::size_t i = 0; i < std::size(HelpPages); ++i) {
        SceneObject& page = build.Object("Page" + std::to_string(i + 1), &panel);
        build.Label("Text", HelpPages[i], PanelTextBounds, 44, Ink, page);
        pages.push_back(&page);
    }
    auto& previous = build.CaptionedButton("PreviousPage", "Назад", {560, 640, 380, 110}, panel);
    auto& next = build.CaptionedButton("NextPage", "Далее", {980, 640, 380, 110}, panel);
    buttons.InfoClose = &build.CaptionedButton("CloseButton", "Закрыть", {760, 780, 400, 110}, panel);
    auto& help = panel.AddComponent<Panels::InfoPanel>(Panels::InfoPanel::Parts{.NextPageButton = &next, .PreviousPageButton = &previous, .Pages = pages});
    panel.SetActive(false);
    return help;
}

// The developer tools: the development-mode switch, and the buttons that win the level with
// every coin, win it without adding coins, or lose it.
void LayOutDeveloperTools(const Builder& build, SceneObject& panel)
{
    SceneObject& tools = build.Object("DeveloperTools", &panel);
    SceneObject& mode = build.Object("DevelopmentMode", &tools);
    const float side = DevelopmentModeBounds.height;
    auto& toggle = build.Element<platform::Toggle>("Toggle", {DevelopmentModeBounds.x, DevelopmentModeBounds.y, side, side}, mode);
    build.Label("Caption", "Разработка", {DevelopmentModeBounds.x + side + 20, DevelopmentModeBounds.y, DevelopmentModeBounds.width - side - 20, side},
        48, Ink, mode, platform::TextAlignment::Left);
    mode.AddComponent<Hacks::DevelopmentModeToggle>(toggle);

    auto& win = build.CaptionedButton("WinButton", "Победа", {560, SkipButtonsTop, 250, 110}, tools, 40);
    auto& winWithoutCoins = build.CaptionedButton("WinWithoutCoinsButton", "Без монет", {835, SkipButtonsTop, 250, 110}, tools, 40);
    auto& lose = build.CaptionedButton("LoseButton", "Проигрыш", {1110, SkipButtonsTop, 250, 110}, tools, 40);
    tools.AddComponent<Hacks::SkipLevelButtons>(Hacks::SkipLevelButtons::Parts{
        .WinLevelButton = &win,
        .WinWithoutCoinsButton = &winWithoutCoins,
        .LoseLevelButton = &lose,
        // The coins of the map the run's cache handed to this scene.
        .PlacedCoinsAmount = [&resources = build.Store()] {
            auto& services = Infrastructure::Services::Container();
            if (!services.IsRegistered<Services::IRuntimeCacheService>())
                return 0;
            const auto& data = services.Single<Services::IRuntimeCacheService>()->MainSceneData();
            return data && data->LevelData ? Main::Levels::LevelMapLoader::CoinsOnMap(resources, data->LevelData->Map).value_or(0) : 0;
        },
    });
}

Panels::PausePanel& LayOutPausePanel(const Builder& build, SceneObject& panels, LevelButtons& buttons, bool developmentTools)
{
    SceneObject& panel = build.Object("PausePanel", &panels);
    build.Sheet(panel);
    build.Label("Title", "Пауза", PanelTitleBounds, 72, Accent, panel);
    LayOutSoundSwitch(build, developmentTools ? DevelopmentSoundSwitchBounds : SoundSwitchBounds, panel);
    if (developmentTools)
        LayOutDeveloperTools(build, panel);
    buttons.PauseClose = &build.CaptionedButton("ResumeButton", "Продолжить", PanelMiddleButton, panel);
    buttons.AskToLeave = &build.CaptionedButton("MenuButton", "В меню", PanelLowerButton, panel);
    auto& pause = panel.AddComponent<Panels::PausePanel>();
    panel.SetActive(false);
    return pause;
}

Panels::EndingPanel& LayOutEndingPanel(const Builder& build, SceneObject& panels, LevelButtons& buttons)
{
    SceneObject& panel = build.Object("EndingPanel", &panels);
    build.Sheet(panel);
    build.Label("Title", "Все уровни пройдены!", PanelTitleBounds, 60, Accent, panel);
    build.Label("Text", "Спасибо, что играли с Morvane. Оцените игру и следите за новостями бренда.", {590, 335, 740, 130}, 40, Ink, panel);
    auto& googlePlay = build.CaptionedButton("GooglePlayButton", "Google Play", {560, 490, 380, 110}, panel);
    auto& appStore = build.CaptionedButton("AppStoreButton", "App Store", {980, 490, 380, 110}, panel);
    auto& telegram = build.CaptionedButton("TelegramButton", "Telegram", {560, 630, 800, 110}, panel);
    googlePlay.Owner().AddComponent<UrlOpenButton>(googlePlay, GooglePlayUrl, false);
    appStore.Owner().AddComponent<UrlOpenButton>(appStore, AppStoreUrl, false);
    telegram.Owner().AddComponent<UrlOpenButton>(telegram, TelegramUrl, false);
    buttons.EndingClose = &build.CaptionedButton("CloseButton", "Закрыть", {760, 780, 400, 110}, panel);
    auto& ending = panel.AddComponent<Panels::EndingPanel>(
        Panels::EndingPanel::Parts{.GooglePlayButton = &googlePlay, .AppStoreButton = &appStore, .TelegramButton = &telegram});
    panel.SetActive(false);
    return ending;
}

// ---- The end-of-level screen and the level's buttons --------------------------------------
// Laid out by screens/Scenes/EndLevelScreenLayout: the end-of-level screen under the panels, and
// after the popups the component that opens it and binds the level's buttons (help, pause, back
// to menu, restart, next level, closing the ending panel), with the loading screen its scene
// switches show.
LevelScreenButtons ButtonsToBind(const LevelButtons& buttons)
{
    return LevelScreenButtons{
        .InfoOpen = buttons.InfoOpen,
        .InfoClose = buttons.InfoClose,
        .PauseOpen = buttons.PauseOpen,
        .PauseClose = buttons.PauseClose,
        .BackToMenu = {buttons.Leave},
        .EndingClose = buttons.EndingClose,
        .AskToLeave = buttons.AskToLeave,
        .Leave = buttons.Leave,
        .StartHint = buttons.StartHint,
    };
}
// ------------------------------------------------------------------------------------------

Popups::MainScenePopupsHub& LayOutPopups(const Builder& build, SceneObject& screens, LevelButtons& buttons)
{
    SceneObject& popups = build.Object("Popups", &screens);
    SceneObject& background = build.Object("PopupBackground", &popups);
    build.ScreenFill("Dim", Dim, background);
    background.SetActive(false);

    const PromoCodePopupLayout promoCode = LayOutPromoCodePopup(build, "Вы нашли промокод!", popups);

    SceneObject& question = build.Object("LeaveLevelConfirmationPopup", &popups);
    build.Picture("Sheet", "Sprites/Interface/panel", QuestionBounds, question);
    build.Label("Title", "Выйти в меню?", CanvasBuilder::HeaderBand(QuestionBounds), 60, Accent, question);
    build.Label("Text", "Забег прервётся: уровень будет проигран, и вы потеряете жизнь.", {600, 400, 720, 240}, 44, Ink, question);
    buttons.Leave = &build.CaptionedButton("LeaveButton", "Выйти", {600, 690, 340, 120}, question);
    auto& stay = build.CaptionedButton("StayButton", "Остаться", {980, 690, 340, 120}, question);
    auto& questionPopup = question.AddComponent<Popups::LeaveLevelConfirmationPopup>();
    question.SetActive(false);

    return build.Object("PopupsHub", &popups)
        .AddComponent<Popups::MainScenePopupsHub>(Popups::MainScenePopupsHub::Parts{.PopupBackground = &background,
            .PromoCodeInfoPopup = promoCode.Popup,
            .LeaveLevelConfirmationPopup = &questionPopup,
            .PopupCloseButtons = {promoCode.Close, &stay}});
}

struct Failure {
    SceneObject* Panel = nullptr;
    platform::Button* BackToMenu = nullptr;
};

// Shown instead of the level's screens when the level cannot be opened.
Failure LayOutFailure(const Builder& build)
{
    Failure failure;
    SceneObject& panel = build.Object("LevelFailedPanel", nullptr);
    build.Sheet(panel);
    build.Label("Title", "Уровень недоступен", PanelTitleBounds, 60, Accent, panel);
    build.Label("Text", FailureText, PanelTextBounds, 44, Ink, panel);
    failure.BackToMenu = &build.CaptionedButton("MenuButton", "В меню", {760, 770, 400, 120}, panel);
    panel.SetActive(false);
    failure.Panel = &panel;
    return failure;
}

} // namespace

void LayOutMainScene(platform::Scene& scene, bool developmentTools)
{
    const Builder build(scene);
    const World world = LayOutWorld(build);

    // The interface, drawn in this order: displays, countdown, panels, popups.
    SceneObject& screens = build.Object(std::string(LevelScreensName), nullptr);
    LevelButtons buttons;
    const Hud hud = LayOutHud(build, screens, buttons);
    // Coins taken fly to the counter's icon, which pulses as each arrives.
    world.Effects->SetCoinTarget(*hud.Balance.Icon);
    hud.Balance.Display->PulseAt(world.Effects->CoinArrived());
    SceneObject& panels = build.Object("Panels", &screens);
    const EndLevelScreen endLevel = LayOutEndLevelScreen(scene, panels);
    // The help over the pause panel: the level's "?" opens both.
    Panels::PausePanel& pause = LayOutPausePanel(build, panels, buttons, developmentTools);
    Panels::InfoPanel& help = LayOutHelpPanel(build, panels, buttons);
    Panels::EndingPanel& ending = LayOutEndingPanel(build, panels, buttons);
    auto& panelsHub = build.Object("PanelsHub", &panels)
                          .AddComponent<Panels::MainScenePanelsHub>(Panels::MainScenePanelsHub::Parts{
                              .EndLevelPanel = endLevel.Panel, .InfoPanel = &help, .PausePanel = &pause, .EndingPanel = &ending});
    Popups::MainScenePopupsHub& popups = LayOutPopups(build, screens, buttons);
    const Failure failure = LayOutFailure(build);
    LevelScreenButtons toBind = ButtonsToBind(buttons);
    toBind.FailureBackToMenu = failure.BackToMenu;
    LayOutLevelButtons(scene, screens, panelsHub, popups, endLevel, toBind);

    // Last: its creation builds the level, once everything else in the scene exists.
    build.Object("MainSceneBootStrap", nullptr)
        .AddComponent<Infrastructure::MainSceneBootStrap>(Infrastructure::MainSceneBootStrap::Parts{
            .Label = hud.Title,
            .SmoothFollow = world.SmoothFollow,
            .SegmentTemplate = world.SegmentTemplate,
            .BackgroundContainerTransform = world.BackgroundContainer,
            .Blackout = world.Blackout,
            .MainScenePopupsHub = &popups,
            .CountdownTimer = hud.Countdown,
            .LevelScreens = &screens,
            .FailurePanel = failure.Panel,
            .BackToMenuButton = failure.BackToMenu,
            .SkyTexts = hud.SkyTexts,
        });
}

} // namespace Source::Scripts::Scenes
