/*
 * Builds the menu scene in code: the home view with its leaderboard, the level list, the help and
 * promo code sheets, the popups and the loading screen. Constants fix the positions on the canvas,
 * helpers create objects with their components and hand back pointers to the buttons and panels,
 * and LayOutMenuScene passes those pointers to the hubs and controllers that act on them. Creation
 * order sets the drawing order and must also produce a component before another one is given its
 * address. The home view stays active, while the panels and popups filled here are hidden once
 * they are complete.
 */
#include "screens/Scenes/MenuSceneLayout.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/Levels/LevelsExtensions.h"
#include "remote/ExitButton.h"
#include "screens/Menu/AvailablePromoCodePopupOpener.h"
#include "screens/Menu/LeaderboardPanel.h"
#include "screens/Menu/LeaderboardPlaceIcon.h"
#include "screens/Menu/LevelButton.h"
#include "screens/Menu/LevelsPanel.h"
#include "screens/Menu/MenuBackKey.h"
#include "screens/Menu/MenuSceneBootStrap.h"
#include "screens/Menu/MenuSceneButtons.h"
#include "screens/Menu/PlayerLeaderboardView.h"
#include "screens/Menu/PromoCodeView.h"
#include "screens/Menu/PromoCodesPanel.h"
#include "screens/Menu/TargetSlider.h"
#include "screens/Panels/InfoPanel.h"
#include "screens/Panels/MainPanel.h"
#include "screens/Panels/MenuScenePanelsHub.h"
#include "screens/Panels/ShortNotice.h"
#include "screens/Popups/AvailablePromoCodeInfoPopup.h"
#include "screens/Popups/MenuScenePopupsHub.h"
#include "screens/Popups/PopupOpenButton.h"
#include "screens/Popups/RewardPopup.h"
#include "screens/Main/UI/HealthRecoverTimer.h"
#include "screens/Scenes/CanvasBuilder.h"
#include "screens/Scenes/HudLayout.h"
#include "screens/Scenes/LayoutPalette.h"
#include "screens/Scenes/SoundSwitchLayout.h"
#include "screens/Scenes/LoadingScreenLayout.h"
#include "screens/Scenes/PromoCodePopupLayout.h"

namespace Source::Scripts::Scenes {
namespace {

using platform::Color;
using platform::Rect;
using platform::SceneObject;
using Palette::Canvas;
using Palette::Ink;
using Palette::White;
using Palette::Accent;
using Palette::Dim;

// Fills the screen beneath the backdrop picture, both on the home view and in the level list.
constexpr Color Sky{0.53f, 0.81f, 0.92f, 1};
constexpr Color BoardColour{1, 1, 1, 0.85f};
constexpr Color BarBack{0.2f, 0.2f, 0.25f, 0.6f};

// The home view.
// Clear of the lives and the balance on the left and the sound switch on the right.
constexpr Rect TitleBounds{460, 110, 1000, 170};
constexpr Rect SubtitleBounds{0, 280, 1920, 70};
constexpr float LivesTop = 30;
constexpr float BalanceTop = 110;
constexpr Rect NextLifeBounds{270, 30, 260, 64};
// The four buttons form one column at x 660 with gaps of 30: this one ends at 400 + 150 = 550 and
// the next starts at 580. Changing one height means moving the buttons below it.
constexpr Rect PlayBounds{660, 400, 600, 150};
constexpr Rect PromoCodesBounds{660, 580, 600, 120};
constexpr Rect HelpBounds{660, 730, 600, 120};
constexpr Rect ExitBounds{660, 880, 600, 110};
constexpr Rect SoundSwitchBounds{1600, 30, 280, 90};
// Rows, headings and the own entry are placed in canvas coordinates, not relative to this
// rectangle, so moving the board means changing their numbers too.
constexpr Rect BoardBounds{1400, 380, 480, 640};
constexpr Rect BoardTitleBounds{1400, 390, 480, 70};
constexpr float BoardHeadingsTop = 462;
// With a height of 46, ten rows end at 492 + 460 = 952, just above the player's own entry at 960.
// An eleventh would run into it.
constexpr float BoardRowTop = 492;
constexpr float BoardRowHeight = 46;
constexpr float OwnEntryTop = 960;
constexpr Color OwnRowColour{0.18f, 0.5f, 0.93f, 0.22f};
constexpr const char* Title = "Морвейн";
constexpr const char* Subtitle = "Бегите, прыгайте и собирайте промокоды Morvane";

// The level list.
constexpr Rect StageNameBounds{360, 50, 1200, 110};
constexpr Rect BackBounds{40, 40, 240, 110};
constexpr Rect PreviousStageBounds{60, 430, 150, 150};
constexpr Rect NextStageBounds{1710, 430, 150, 150};
// Five buttons take 5 * 260 + 4 * 40 = 1460, which centred on a width of 1920 spans 230 to 1690.
// That fits between the arrows, whose inner edges are at 210 and 1710; a sixth button would not.
constexpr std::size_t MaxButtonsPerRow = 5;
constexpr float LevelButtonWidth = 260;
constexpr float LevelButtonHeight = 240;
constexpr float LevelButtonGap = 40;
constexpr float LevelButtonsTop = 220;
// Leaves 40 between rows, the same as the gap between columns. Two rows end at 220 + 280 + 240 =
// 740, above the bar's backing at 780.
constexpr float LevelButtonsRowStep = 280;
constexpr Rect MainFillBounds{460, 860, 1000, 50};
constexpr Rect BarTextBounds{1480, 845, 220, 80};
constexpr Rect BarCaptionBounds{460, 790, 1000, 60};
constexpr Rect HintIconBounds{200, 830, 110, 110};
constexpr Rect HintTextBounds{320, 850, 120, 70};
// The lives at the top right, the time to the next one under them.
constexpr float ListLivesLeft = 1880 - HudLayout::IconRowWidth;
constexpr float ListLivesTop = 40;
// Ends at 1600 + 280 = 1880, the right edge from which ListLivesLeft is measured, so the time
// lines up with the lives above it.
constexpr Rect ListNextLifeBounds{1600, 112, 280, 50};
constexpr float EnabledAlpha = 1;
constexpr float DisabledAlpha = 0.35f;
constexpr Color NumberEnabled{1, 1, 1, 1};
constexpr Color NumberDisabled{0.55f, 0.57f, 0.62f, 1};

// Panels and popups on a sheet.
constexpr Rect SheetBounds{460, 110, 1000, 860};
// Derived from the sheet, so the title follows when SheetBounds changes. The page texts, rows and
// buttons have fixed numbers of their own and do not.
constexpr Rect SheetTitleBounds = CanvasBuilder::HeaderBand(SheetBounds);
constexpr Rect PageTextBounds{540, 310, 840, 320};
constexpr Rect PageNumberBounds{760, 635, 400, 50};
constexpr Rect SmallSheetBounds{560, 240, 800, 600};
constexpr Rect SmallSheetTitleBounds = CanvasBuilder::HeaderBand(SmallSheetBounds);
// The promo code list: rows below the title's band, the code on the left and its three
// buttons within the sheet's frame.
constexpr float PromoRowsTop = 320;
// A row's code button is 104 high, so this step leaves 21 between neighbouring rows.
constexpr float PromoRowStep = 125;

// One entry makes one help page, in this order. LayOutHelp takes both the number of pages and the
// "1 / 4" captions from the array's size, so adding a text needs no other change.
const char* const HelpPages[] = {
    "Выберите уровень и коснитесь экрана: герой побежит сам. Каждое касание — прыжок.",
    "Задевая препятствие, вы теряете попытку; после трёх попыток уровень проигран и тратится жизнь.",
    "Жизни восстанавливаются через час. Монеты и пройденные уровни открывают новые этапы.",
    "В каждом этапе спрятан промокод Morvane. Найденные промокоды ждут вас в меню «Промокоды».",
};

// Builds the stage's progress bar from two sliders laid over one another with the same bounds.
// Sharing the bounds is what makes them comparable: a given value falls at the same x on both, so
// the fill reaches the mark exactly when the values are equal.
Menu::TargetSlider& Bar(const CanvasBuilder& build, SceneObject& parent)
{
    SceneObject& bar = build.Object("TargetSlider", &parent);
    build.Label("Caption", "Монеты этапа", BarCaptionBounds, 40, White, bar);
    auto& mainFill = build.Element<platform::Slider>("MainFill", MainFillBounds, bar);
    // The target is a mark across the bar, where the fill has to reach.
    auto& targetFill = build.Element<platform::Slider>("TargetFill", MainFillBounds, bar);
    // Created after the main fill, so the mark is drawn over it and stays visible once the fill
    // has passed it.
    targetFill.SetLook(platform::Slider::Look::Mark);
    auto& text = build.Label("Value", "0%", BarTextBounds, 56, White, bar, platform::TextAlignment::Left);
    return bar.AddComponent<Menu::TargetSlider>(Menu::TargetSlider::Parts{.MainFill = &mainFill, .TargetFill = &targetFill, .ValueText = &text});
}

// What LayOutMenuScene needs from the home view to wire it up. The pointers refer to components
// held by scene objects and own nothing; LayOutHomeView fills them all before it returns.
struct HomeView {
    Panels::MainPanel* Panel = nullptr;
    platform::Button* Play = nullptr;
    platform::Button* PromoCodes = nullptr;
    platform::Button* Help = nullptr;
    platform::Button* Exit = nullptr;
};

// One row of the leaderboard at the height given: place (a badge for the first three), name,
// coins and energy.
Menu::PlayerLeaderboardView& LayOutLeaderboardRow(SceneObject& row, float top, const std::vector<std::shared_ptr<platform::Sprite>>& badges)
{
    // Captures the row by reference, which is fine because the lambda is not kept beyond this
    // call. Text is left unset here, as the view component receives the labels.
    auto label = [&](const char* name, Rect bounds, platform::TextAlignment alignment, float fontSize = 34) -> platform::TextLabel& {
        auto& text = row.CreateChild(name).AddComponent<platform::TextLabel>();
        text.SetBounds(bounds);
        text.SetFontSize(fontSize);
        text.SetColor(Ink);
        text.SetAlignment(alignment);
        return text;
    };
    // Behind the row, shown when it is the player's own.
    auto& highlight = row.CreateChild("Highlight").AddComponent<platform::Image>();
    // Created before the badge and the labels so that it is drawn behind them. It spans 1405 to
    // 1875, inside the board's 1400 to 1880.
    highlight.SetBounds({1405, top, 470, BoardRowHeight});
    highlight.SetColor(OwnRowColour);
    highlight.SetRaycastTarget(false);
    // Switches off the object rather than the image, matching the view, which is handed the object
    // as its Highlight.
    highlight.Owner().SetActive(false);
    auto& image = row.CreateChild("Badge").AddComponent<platform::Image>();
    image.SetBounds({1420, top + 2, 44, 44});
    image.SetRaycastTarget(false);
    // Shares the badge's column: the badge is centred at 1442 and this label at 1443. The place
    // icon component receives both, with the number as the alternative to a badge.
    auto& place = label("Place", {1410, top, 66, BoardRowHeight}, platform::TextAlignment::Center);
    auto& icon = row.AddComponent<Menu::LeaderboardPlaceIcon>(Menu::LeaderboardPlaceIcon::Parts{.Image = &image, .AlternativeText = &place, .PlaceSprites = badges});
    // The right edges of the coins and energy columns, 1800 and 1872, match those of their
    // headings in LayOutHomeView. Change them together.
    return row.AddComponent<Menu::PlayerLeaderboardView>(Menu::PlayerLeaderboardView::Parts{
        .LeaderboardPlaceIcon = &icon,
        // A name and its number ("Морвейн (3866)") keep to one line of the row.
        .NickNameText = &label("NickName", {1480, top, 240, BoardRowHeight}, platform::TextAlignment::Left, 27),
        .CoinsText = &label("Coins", {1720, top, 80, BoardRowHeight}, platform::TextAlignment::Right),
        .EnergyText = &label("Energy", {1815, top, 57, BoardRowHeight}, platform::TextAlignment::Right),
        .Highlight = &highlight.Owner(),
    });
}

std::vector<std::shared_ptr<platform::Sprite>> LeaderboardBadges(platform::ResourceStore& store)
{
    // Index 0 holds the sprite for first place, so the order of loading matters to whoever looks a
    // badge up by place.
    std::vector<std::shared_ptr<platform::Sprite>> badges;
    for (int place = 1; place <= 3; ++place)
        badges.push_back(store.LoadSprite("Sprites/Interface/place-" + std::to_string(place)));
    return badges;
}

platform::Template LeaderboardRowTemplate(platform::ResourceStore& store)
{
    // The badges are loaded once, when the template is made, and captured by value. The rows are
    // built later, after this function has returned, and all share the same sprites.
    return {"PlayerLeaderboardView", [badges = LeaderboardBadges(store)](SceneObject& row) {
                // Rows stack down the board in the order they are made.
                const std::size_t index = row.Parent() ? row.Parent()->Children().size() - 1 : 0;
                // The row already counts among its parent's children, hence the minus one: the
                // first row gets index 0 and y 492, the third gets index 2 and y 492 + 92 = 584.
                // The container must therefore hold nothing but rows, since another child would
                // push them down.
                LayOutLeaderboardRow(row, BoardRowTop + BoardRowHeight * static_cast<float>(index), badges);
            }};
}

// Builds the home view as a root object of its own, from back to front. Unlike the other panels it
// is not hidden at the end, so it is the view that is active when the layout is done.
HomeView LayOutHomeView(const CanvasBuilder& build)
{
    HomeView home;
    SceneObject& root = build.Object("MainPanel", nullptr);
    build.ScreenFill("Sky", Sky, root);
    build.Backdrop("Backdrop", "Sprites/Backgrounds/menu", root);
    build.Label("Title", Title, TitleBounds, 150, Accent, root);
    build.Label("Subtitle", Subtitle, SubtitleBounds, 48, Ink, root);

    // The lives and the balance at the screen's top left, the sound switch at its top right,
    // the leaderboard along its right edge; the title and the buttons in the middle.
    CanvasBuilder::Anchor(HudLayout::LayOutLives(build, LivesTop, NextLifeBounds, root), platform::Anchoring::TopLeft());
    CanvasBuilder::Anchor(*HudLayout::LayOutBalance(build, BalanceTop, root).Root, platform::Anchoring::TopLeft());

    // The returned component sits on a child object, so its parent is anchored instead. That keeps
    // all the parts of the switch together when the screen's shape differs from the canvas.
    CanvasBuilder::Anchor(*LayOutSoundSwitch(build, SoundSwitchBounds, root).Owner().Parent(), platform::Anchoring::TopRight());
    home.Play = &build.CaptionedButton("PlayButton", "Играть", PlayBounds, root, 72);
    home.PromoCodes = &build.CaptionedButton("PromoCodesButton", "Промокоды", PromoCodesBounds, root, 52);
    home.Help = &build.CaptionedButton("HelpButton", "Как играть", HelpBounds, root, 52);
    home.Exit = &build.CaptionedButton("ExitButton", "Выход", ExitBounds, root, 48);

    // Anchoring the board's root moves the fill, headings, rows and own entry as one, because they
    // are all created beneath it.
    SceneObject& board = CanvasBuilder::Anchor(build.Object("LeaderboardPanel", &root), platform::Anchoring::Right());
    build.Fill("Board", BoardColour, BoardBounds, board);
    build.Label("Title", "Рейтинг", BoardTitleBounds, 48, Accent, board);
    // The columns: place, name with the levels played, coins, lives.
    SceneObject& headings = build.Object("Headings", &board);
    // One size for every heading, small enough for the narrow columns' headings to fit whole.
    constexpr float HeadingSize = 20;
    build.Label("Place", "№", {1410, BoardHeadingsTop, 66, 28}, HeadingSize, Dim, headings);
    build.Label("Name", "Игрок (уровней)", {1480, BoardHeadingsTop, 225, 28}, HeadingSize, Dim, headings, platform::TextAlignment::Left);
    build.Label("Coins", "Монеты", {1710, BoardHeadingsTop, 90, 28}, HeadingSize, Dim, headings, platform::TextAlignment::Right);
    build.Label("Lives", "Жизни", {1806, BoardHeadingsTop, 66, 28}, HeadingSize, Dim, headings, platform::TextAlignment::Right);
    SceneObject& rows = build.Object("Rows", &board);
    // The player's own entry below the board, shown once the standings come.
    SceneObject& ownEntry = build.Object("OwnEntry", &board);
    // Uses the same row layout as the template, so the player's entry lines up with the columns
    // above. It is placed at a fixed height because it is not a child of the rows container and
    // must not affect the counting there.
    Menu::PlayerLeaderboardView& own = LayOutLeaderboardRow(ownEntry, OwnEntryTop, LeaderboardBadges(build.Store()));
    ownEntry.SetActive(false);
    // The container is the separate Rows object, not the board itself: the board's title, headings
    // and own entry would otherwise be counted as rows.
    board.AddComponent<Menu::LeaderboardPanel>(Menu::LeaderboardPanel::Parts{
        .CurrentPlayerLeaderboardView = &own, .RowTemplate = LeaderboardRowTemplate(build.Store()), .Container = &rows});

    home.Panel = &root.AddComponent<Panels::MainPanel>();
    return home;
}

// What the level list hands back for wiring: its panel for the hub and the boot object, and the
// button that leaves it. Neither pointer is owned.
struct LevelList {
    Menu::LevelsPanel* Panel = nullptr;
    platform::Button* Back = nullptr;
};

// Enough buttons for the largest stage of the catalogue.
std::size_t LevelButtonCount()
{
    // Starts at one rather than zero, because LayOutLevelButton divides by a row count derived
    // from this. Stages that are null or have no level data are skipped, so an empty catalogue
    // still gives one button.
    std::size_t count = 1;
    for (const auto& stage : Main::Levels::LevelsExtensions::Stages())
        if (stage && stage->LevelData)
            count = std::max(count, stage->LevelData->size());
    return count;
}

// The buttons in as few rows as fit between the arrows, as even as they can be, each row centred.
Menu::LevelButton& LayOutLevelButton(const CanvasBuilder& build, SceneObject& parent, std::size_t index, std::size_t count)
{
    // Two roundings up, first for the rows and then for the buttons in each. Seven buttons give (7
    // + 4) / 5 = 2 rows and (7 + 1) / 2 = 4 per row, so 4 and 3 rather than 5 and 2. The count
    // must be at least one, or the second division is by zero.
    const std::size_t rows = (count + MaxButtonsPerRow - 1) / MaxButtonsPerRow;
    const std::size_t perRow = (count + rows - 1) / rows;
    const std::size_t row = index / perRow;
    const std::size_t column = index % perRow;
    // The last row may be shorter. With seven buttons, row 1 holds min(4, 7 - 4) = 3.
    const std::size_t inRow = std::min(perRow, count - row * perRow);
    const float rowWidth = static_cast<float>(inRow) * LevelButtonWidth + static_cast<float>(inRow - 1) * LevelButtonGap;
    // Centres the row by its own width. Three buttons take 3 * 260 + 2 * 40 = 860, so on a width
    // of 1920 they start at 530, while a row of four starts at 380.
    const float x = (Canvas.width - rowWidth) / 2 + static_cast<float>(column) * (LevelButtonWidth + LevelButtonGap);
    const float y = LevelButtonsTop + static_cast<float>(row) * LevelButtonsRowStep;
    auto look = [&](const char* sprite) { return platform::Button::Look{build.Store().LoadSprite(std::string("Sprites/Interface/") + sprite), White}; };

    auto& button = build.Element<platform::Button>("LevelButton" + std::to_string(index + 1), {x, y, LevelButtonWidth, LevelButtonHeight}, parent);
    button.SetLooks(look("button"), look("button-pressed"), look("button-disabled"));
    SceneObject& root = button.Owner();
    // Names and captions count from one, while the index and the order of the collected buttons
    // count from zero.
    auto& number = build.Label("Number", std::to_string(index + 1), {x, y + 10, LevelButtonWidth, 130}, 110, NumberEnabled, root);
    SceneObject& stats = build.Object("Stats", &root);
    // The group sits on Stats, so its alpha covers the icons and figures together. The number is
    // outside it, which is why the button is given separate colours for the number.
    auto& group = stats.AddComponent<platform::CanvasGroup>();
    // Not a raycast target, so a tap on the icon goes to the button beneath it. The attempts icon
    // is treated the same way.
    build.Picture("CoinIcon", "Sprites/Interface/icon-coins", {x + 30, y + 148, 40, 40}, stats).SetRaycastTarget(false);
    auto& coins = build.Label("Coins", "", {x + 78, y + 144, LevelButtonWidth - 90, 44}, 38, White, stats, platform::TextAlignment::Left);
    build.Picture("AttemptsIcon", "Sprites/Interface/icon-attempts", {x + 30, y + 192, 40, 40}, stats).SetRaycastTarget(false);
    auto& attempts = build.Label("Attempts", "", {x + 78, y + 190, LevelButtonWidth - 90, 44}, 38, White, stats, platform::TextAlignment::Left);
    return root.AddComponent<Menu::LevelButton>(Menu::LevelButton::Parts{
        .Button = &button,
        .Label = &number,
        .CoinsCollected = &coins,
        .AttemptsUsed = &attempts,
        .StatsCanvasGroup = &group,
        .EnabledAlpha = EnabledAlpha,
        .DisabledAlpha = DisabledAlpha,
        .NumberEnabledColor = NumberEnabled,
        .NumberDisabledColor = NumberDisabled,
    });
}

// Builds the level list under the panels' root. It needs the popups hub to exist already, because
// the promo code hint keeps a pointer to it.
LevelList LayOutLevelList(const CanvasBuilder& build, SceneObject& panels, Popups::MenuScenePopupsHub& popups)
{
    LevelList list;
    SceneObject& root = build.Object("LevelsPanel", &panels);
    build.ScreenFill("Sky", Sky, root);
    auto& background = build.Backdrop("Background", "", root);
    // The stage's name at the top, "Назад" and the lives in the top corners, the arrows at the
    // screen's sides; the buttons and the stage's bar in the middle.
    auto& stageName = build.Label("StageName", "", StageNameBounds, 80, White, root);
    CanvasBuilder::Anchor(stageName.Owner(), platform::Anchoring::Top());
    list.Back = &build.IconCaptionedButton("BackButton", "back", "Назад", BackBounds, root, 44);
    CanvasBuilder::Anchor(list.Back->Owner(), platform::Anchoring::TopLeft());
    auto& previous = build.IconButton("PreviousStage", "arrow-left", PreviousStageBounds, root);
    CanvasBuilder::Anchor(previous.Owner(), platform::Anchoring::Left());
    auto& next = build.IconButton("NextStage", "arrow-right", NextStageBounds, root);
    CanvasBuilder::Anchor(next.Owner(), platform::Anchoring::Right());
    CanvasBuilder::Anchor(HudLayout::LayOutLives(build, ListLivesTop, ListNextLifeBounds, root, ListLivesLeft), platform::Anchoring::TopRight());

    // The buttons get a container of their own, which the panel receives along with the buttons
    // themselves.
    SceneObject& buttons = build.Object("LevelButtons", &root);
    std::vector<Menu::LevelButton*> levelButtons;
    const std::size_t count = LevelButtonCount();
    for (std::size_t i = 0; i < count; ++i)
        levelButtons.push_back(&LayOutLevelButton(build, buttons, i, count));

    // Laid before the bar so that it is drawn behind it. It covers x 440 to 1720, which takes in
    // the caption, the fill and the value text ending at 1700; the promo code hint ends at 440,
    // just outside.
    build.Fill("BarBack", BarBack, {440, 780, 1280, 180}, root, false);
    Menu::TargetSlider& bar = Bar(build, root);

    SceneObject& hint = build.Object("PromoCodeHint", &root);
    auto& icon = build.Element<platform::Image>("Icon", HintIconBounds, hint);
    // Pointer events go on the icon's object, so the icon is the part of the hint that reacts to a
    // finger and the count beside it is not.
    auto& pointer = icon.Owner().AddComponent<platform::PointerEvents>();
    auto& hintText = build.Label("Count", "0/1", HintTextBounds, 56, White, hint, platform::TextAlignment::Left);
    auto& opener = hint.AddComponent<Menu::AvailablePromoCodePopupOpener>(Menu::AvailablePromoCodePopupOpener::Parts{
        .MenuScenePopupsHub = &popups,
        .PromoCodeText = &hintText,
        .Icon = &icon,
        .PointerEvents = &pointer,
        .ActiveSprite = build.Store().LoadSprite("Sprites/Level/promo-box-closed"),
        .InactiveSprite = build.Store().LoadSprite("Sprites/Level/promo-box-open"),
    });

    list.Panel = &root.AddComponent<Menu::LevelsPanel>(Menu::LevelsPanel::Parts{
        .StageName = &stageName,
        .Background = &background,
        .LevelButtons = levelButtons,
        .LevelButtonsContainer = &buttons,
        .NextStageButton = &next,
        .PreviousStageButton = &previous,
        .TargetSlider = &bar,
        .AvailablePromoCodePopupOpener = &opener,
    });
    // Hidden only after all its children and components are in place; the panel starts out closed.
    root.SetActive(false);
    return list;
}

// The parts of a sheet its caller goes on with: the root to add content to and hide, and the close
// button to pass on.
struct Sheet {
    SceneObject* Root = nullptr;
    platform::Button* Close = nullptr;
};

// Shared frame of the help and promo code panels: a dimmed screen, the sheet's picture, the title
// and a close button. The root is returned active, so the caller has to hide it after adding its
// own content.
Sheet LayOutSheet(const CanvasBuilder& build, SceneObject& panels, const std::string& name, const std::string& title, Rect closeBounds)
{
    Sheet sheet;
    sheet.Root = &build.Object(name, &panels);
    build.ScreenFill("Dim", Dim, *sheet.Root);
    build.Picture("Sheet", "Sprites/Interface/panel", SheetBounds, *sheet.Root);
    build.Label("Title", title, SheetTitleBounds, 64, Accent, *sheet.Root);
    sheet.Close = &build.CaptionedButton("CloseButton", "Закрыть", closeBounds, *sheet.Root);
    return sheet;
}

// Returns the panel and hands the close button out through the reference, since the button is
// wired later in LayOutMenuScene together with those of the other panels.
Panels::InfoPanel& LayOutHelp(const CanvasBuilder& build, SceneObject& panels, platform::Button*& close)
{
    const Sheet sheet = LayOutSheet(build, panels, "InfoPanel", "Как играть", {760, 830, 400, 110});
    close = sheet.Close;
    std::vector<SceneObject*> pages;
    for (std::size_t i = 0; i < std::size(HelpPages); ++i) {
        // All pages are created active with their texts in the same place, so just one may be
        // shown at a time. That is left to InfoPanel, which receives them in reading order.
        SceneObject& page = build.Object("Page" + std::to_string(i + 1), sheet.Root);
        build.Label("Text", HelpPages[i], PageTextBounds, 46, Ink, page);
        build.Label("Number", std::to_string(i + 1) + " / " + std::to_string(std::size(HelpPages)), PageNumberBounds, 36, Ink, page);
        pages.push_back(&page);
    }
    auto& previous = build.CaptionedButton("PreviousPage", "Назад", {540, 700, 380, 110}, *sheet.Root);
    auto& next = build.CaptionedButton("NextPage", "Далее", {1000, 700, 380, 110}, *sheet.Root);
    auto& help = sheet.Root->AddComponent<Panels::InfoPanel>(
        Panels::InfoPanel::Parts{.NextPageButton = &next, .PreviousPageButton = &previous, .Pages = pages});
    sheet.Root->SetActive(false);
    return help;
}

// Makes the recipe for one row of the promo code list. The notice must already be attached to its
// object, because its handle is looked up here.
platform::Template PromoCodeRowTemplate(platform::ResourceStore& store, Panels::ShortNotice& copied)
{
    auto buttonLook = [&store](const char* sprite) { return platform::Button::Look{store.LoadSprite(std::string("Sprites/Interface/") + sprite), White}; };
    const platform::Button::Look normal = buttonLook("button");
    const platform::Button::Look pressed = buttonLook("button-pressed");
    const platform::Button::Look disabled = buttonLook("button-disabled");
    // The lambda is run after this function has returned, so it holds the three looks by value and
    // the notice as a handle. The store is used just for loading the looks and is not captured.
    return {"PromoCodeView", [normal, pressed, disabled, copied = copied.Owner().GetComponentHandle<Panels::ShortNotice>()](SceneObject& row) {
                // Rows stack down the list in the order they are made.
                const float top = PromoRowsTop + PromoRowStep * static_cast<float>(row.Parent() ? row.Parent()->Children().size() - 1 : 0);
                auto label = [&](const char* name, Rect bounds, float size, platform::TextAlignment alignment) -> platform::TextLabel& {
                    auto& text = row.CreateChild(name).AddComponent<platform::TextLabel>();
                    text.SetBounds(bounds);
                    text.SetFontSize(size);
                    text.SetColor(Ink);
                    text.SetAlignment(alignment);
                    return text;
                };
                // The caption is a child of the button's object, so it is hidden and shown along
                // with the button. All the rows use the looks loaded once above.
                auto button = [&](const char* name, const char* caption, Rect bounds) -> platform::Button& {
                    SceneObject& object = row.CreateChild(name);
                    auto& added = object.AddComponent<platform::Button>();
                    added.SetBounds(bounds);
                    added.SetLooks(normal, pressed, disabled);
                    auto& text = object.CreateChild("Caption").AddComponent<platform::TextLabel>();
                    text.SetBounds(CanvasBuilder::CaptionBox(bounds));
                    text.SetText(caption);
                    text.SetFontSize(30);
                    text.SetColor(White);
                    return added;
                };
                // The code's button lies under its text, unseen: the text is what is pressed.
                auto& codeButton = row.CreateChild("CodeButton").AddComponent<platform::Button>();
                // Created before the code and date labels so that they are drawn over it. Its 104
                // covers both lines, the second of which ends at top + 102.
                codeButton.SetBounds({510, top, 370, 104});
                // Normal and disabled have an alpha of zero; just the pressed look shows, as a
                // faint blue tint over the text.
                codeButton.SetLooks({nullptr, {1, 1, 1, 0}}, {nullptr, {0.2f, 0.5f, 0.9f, 0.15f}}, {nullptr, {1, 1, 1, 0}});
                auto& code = label("Code", {510, top, 370, 60}, 44, platform::TextAlignment::Left);
                auto& expireDate = label("ExpireDate", {510, top + 62, 370, 40}, 28, platform::TextAlignment::Left);
                // Initialisers in braces run from left to right, so the three buttons are created
                // here in the order listed. They end at 1250 + 160 = 1410, within the sheet's
                // right edge at 1460.
                row.AddComponent<Menu::PromoCodeView>(Menu::PromoCodeView::Parts{
                    .LabelButton = &codeButton,
                    .Label = &code,
                    .ExpireDate = &expireDate,
                    .InfoButton = &button("InfoButton", "Подробнее", {900, top + 10, 160, 84}),
                    .CopyButton = &button("CopyButton", "Копировать", {1075, top + 10, 160, 84}),
                    .OpenLinkButton = &button("LinkButton", "В магазин", {1250, top + 10, 160, 84}),
                    .CopiedNotice = copied.Get(),
                });
            }};
}

// Fills the sheet with the rows' container, the empty list's hint, the waiting text and the copy
// notice, then hands them to the panel. The close button goes out through the reference, as in
// LayOutHelp.
Menu::PromoCodesPanel& LayOutPromoCodes(const CanvasBuilder& build, SceneObject& panels, Popups::MenuScenePopupsHub& popups, platform::Button*& close)
{
    const Sheet sheet = LayOutSheet(build, panels, "PromoCodesPanel", "Мои промокоды", {760, 830, 400, 110});
    close = sheet.Close;
    auto& hint = build.Label("Hint", "Промокоды прячутся в коробках на уровнях. Найденные коды появятся здесь.", {540, 720, 840, 90}, 32,
        Ink, *sheet.Root);
    // Holds the rows alone; the hint and the waiting text are siblings, because the row template
    // derives its position from the number of children here.
    SceneObject& rows = build.Object("Rows", sheet.Root);
    auto& pending = build.Label("Pending", "Загрузка…", {540, 400, 840, 80}, 44, Ink, *sheet.Root);
    // Where the empty list's hint would be: a list that can be copied from is not empty.
    auto& copied = sheet.Root->AddComponent<Panels::ShortNotice>(Panels::ShortNotice::Parts{
        .Text = &build.Label("Copied", "Скопировано", {540, 720, 840, 70}, 44, Accent, *sheet.Root).Owner()});
    // Comes after the notice, since building the row template takes a handle to it.
    auto& panel = sheet.Root->AddComponent<Menu::PromoCodesPanel>(Menu::PromoCodesPanel::Parts{
        .Container = &rows, .RowTemplate = PromoCodeRowTemplate(build.Store(), copied), .MenuScenePopupsHub = &popups, .PendingText = &pending,
        .EmptyListText = &hint});
    sheet.Root->SetActive(false);
    return panel;
}

// Builds the popups under one root and finally the hub that is given them all. One dimming
// background, created first, lies beneath the popups and serves them all, so none of those built
// here has a dim fill of its own.
Popups::MenuScenePopupsHub& LayOutPopups(const CanvasBuilder& build)
{
    SceneObject& popups = build.Object("Popups", nullptr);
    SceneObject& background = build.Object("PopupBackground", &popups);
    build.ScreenFill("Dim", Dim, background);
    background.SetActive(false);

    const PromoCodePopupLayout promoCode = LayOutPromoCodePopup(build, "Ваш промокод", popups);

    // Shown while a finger rests on the level list's hint: it takes no taps of its own.
    SceneObject& hint = build.Object("AvailablePromoCodeInfoPopup", &popups);
    build.Picture("Sheet", "Sprites/Interface/panel", SmallSheetBounds, hint).SetRaycastTarget(false);
    build.Label("Title", "Промокод рядом!", SmallSheetTitleBounds, 60, Accent, hint);
    build.Label("Text", "В одном из уровней этого этапа спрятана коробка с промокодом Morvane. Найдите её!", {600, 400, 720, 300}, 44, Ink,
        hint);
    // This popup has no close button and so adds nothing to the hub's list of them.
    auto& hintPopup = hint.AddComponent<Popups::AvailablePromoCodeInfoPopup>();
    hint.SetActive(false);

    SceneObject& reward = build.Object("RewardPopup", &popups);
    build.Picture("Sheet", "Sprites/Interface/panel", SmallSheetBounds, reward);
    build.Label("Title", "Этап пройден!", SmallSheetTitleBounds, 60, Accent, reward);
    build.Picture("Coin", "Sprites/Interface/icon-coins", {760, 420, 120, 120}, reward);
    auto& amount = build.Label("Amount", "", {900, 410, 300, 140}, 110, Ink, reward, platform::TextAlignment::Left);
    build.Label("Text", "монет в награду", {600, 560, 720, 70}, 44, Ink, reward);
    auto& closeReward = build.CaptionedButton("CloseButton", "Забрать", {760, 690, 400, 120}, reward);
    auto& rewardPopup = reward.AddComponent<Popups::RewardPopup>(Popups::RewardPopup::Parts{.RewardText = &amount, .CloseButton = &closeReward});
    reward.SetActive(false);

    SceneObject& quit = build.Object("QuitConfirmationPopup", &popups);
    build.Picture("Sheet", "Sprites/Interface/panel", SmallSheetBounds, quit);
    build.Label("Title", "Выйти из игры?", SmallSheetTitleBounds, 60, Accent, quit);
    auto& leave = build.CaptionedButton("LeaveButton", "Выйти", {600, 690, 340, 120}, quit);
    auto& stay = build.CaptionedButton("StayButton", "Остаться", {980, 690, 340, 120}, quit);
    // Carries no buttons itself. Both answers are given to the hub as close buttons, and the
    // leaving one is also given to the exit component below.
    auto& quitPopup = quit.AddComponent<Popups::QuitConfirmationPopup>();
    quit.SetActive(false);

    SceneObject& noLives = build.Object("NoLivesPopup", &popups);
    build.Picture("Sheet", "Sprites/Interface/panel", SmallSheetBounds, noLives);
    build.Label("Title", "Жизни закончились", SmallSheetTitleBounds, 60, Accent, noLives);
    build.Label("Text", "Уровень начнётся, когда появится жизнь. Следующая жизнь через:", {600, 390, 720, 140}, 44, Ink, noLives);
    // The timer shows its own text while a life is missing, which is always the case here.
    SceneObject& timer = build.Object("NextLife", &noLives);
    // The timer sits on the NextLife object and its label on a child, so the timer's own object
    // stays active whatever is done to the label's.
    timer.AddComponent<Main::UI::HealthRecoverTimer>(build.Label("Time", "", {600, 540, 720, 90}, 72, Accent, timer));
    auto& closeNoLives = build.CaptionedButton("CloseButton", "Понятно", {760, 690, 400, 120}, noLives);
    auto& noLivesPopup = noLives.AddComponent<Popups::NoLivesPopup>();
    noLives.SetActive(false);

    SceneObject& hubObject = build.Object("PopupsHub", &popups);
    // Leaving closes the question too, so a player who comes back finds the menu. The way out
    // is bound beside the hub, not in the popup: the close hides the popup first, and a hidden
    // object's handlers are not called any more.
    hubObject.AddComponent<Remote::ExitButton>(leave);
    // Created last, as it takes the addresses of all the popups. A new popup with a close button
    // must be added to PopupCloseButtons as well as to its own field, or the hub will not know the
    // button.
    return hubObject.AddComponent<Popups::MenuScenePopupsHub>(Popups::MenuScenePopupsHub::Parts{
        .PromoCodeInfoPopup = promoCode.Popup,
        .PopupBackground = &background,
        .AvailablePromoCodeInfoPopup = &hintPopup,
        .RewardPopup = &rewardPopup,
        .QuitConfirmationPopup = &quitPopup,
        .NoLivesPopup = &noLivesPopup,
        .PopupCloseButtons = {promoCode.Close, &closeReward, &leave, &stay, &closeNoLives},
    });
}

} // namespace

// Lays out the views and then connects them. The views come first because hubs, button wiring,
// back key and boot object are all handed pointers to them; the components belong to scene
// objects, so the local structs may go when this returns.
void LayOutMenuScene(platform::Scene& scene)
{
    const CanvasBuilder build(scene);
    // Drawn in this order: the home view, the panels over it, the popups, the loading screen.
    const HomeView home = LayOutHomeView(build);
    // The panels need the popups hub, which is drawn over them: their root comes first and is
    // filled once the popups exist.
    SceneObject& panels = build.Object("Panels", nullptr);
    // Created after the panels' root, so the popups are drawn over the panels although the panels
    // are filled later. Swapping the two would put the popups underneath.
    Popups::MenuScenePopupsHub& popups = LayOutPopups(build);
    // "Выход" asks first, as Back does on the home view.
    home.Exit->Owner().AddComponent<Popups::PopupOpenButton>(
        Popups::PopupOpenButton::Parts{.Button = home.Exit, .PopupsHub = &popups, .Popup = Popups::SimplePopupType::QuitConfirmation});
    const LevelList levels = LayOutLevelList(build, panels, popups);
    // Null until LayOutHelp sets it, so the button wiring below has to come after that call. The
    // same holds for the promo code panel's close button.
    platform::Button* helpClose = nullptr;
    Panels::InfoPanel& help = LayOutHelp(build, panels, helpClose);
    platform::Button* promoCodesClose = nullptr;
    Menu::PromoCodesPanel& promoCodes = LayOutPromoCodes(build, panels, popups, promoCodesClose);
    // Needs all four panels, so it follows the last of them. The button wiring, back key and boot
    // object after it all take its address.
    auto& panelsHub = build.Object("PanelsHub", nullptr)
                          .AddComponent<Panels::MenuScenePanelsHub>(Panels::MenuScenePanelsHub::Parts{
                              .MainPanel = home.Panel, .InfoPanel = &help, .LevelsPanel = levels.Panel, .PromoCodesPanel = &promoCodes});
    // Matches the buttons collected from the views with the panel each one opens or closes. The
    // fields are lists, so a further button for the same panel can be added beside the first.
    build.Object("MenuSceneButtons", nullptr)
        .AddComponent<Menu::MenuSceneButtons>(Menu::MenuSceneButtons::Parts{
            .InfoPanelOpenButtons = {home.Help},
            .InfoPanelCloseButtons = {helpClose},
            // The leaderboard belongs to the home view: no button opens or closes it.
            .LeaderboardPanelOpenButtons = {},
            .LeaderboardPanelCloseButtons = {},
            .LevelsPanelOpenButtons = {home.Play},
            .LevelsPanelCloseButtons = {levels.Back},
            .PromoCodesPanelOpenButtons = {home.PromoCodes},
            .PromoCodesPanelCloseButtons = {promoCodesClose},
            .PanelsHub = &panelsHub,
        });
    // Laid out after the popups so that it covers them, and before the back key and the boot
    // object, which both receive it.
    SceneObject& loading = LayOutLoadingScreen(scene, false);
    build.Object("MenuBackKey", nullptr)
        .AddComponent<Menu::MenuBackKey>(
            Menu::MenuBackKey::Parts{.MenuScenePanelsHub = &panelsHub, .MenuScenePopupsHub = &popups, .LoadingScreen = &loading});

    // Comes last because it is given the level list, both hubs and the loading screen, and with it
    // in place the other controllers are already connected.
    build.Object("MenuSceneBootStrap", nullptr)
        .AddComponent<Menu::MenuSceneBootStrap>(Menu::MenuSceneBootStrap::Parts{
            .LevelsPanel = levels.Panel, .MenuScenePanelsHub = &panelsHub, .MenuScenePopupsHub = &popups, .LoadingScreen = &loading});
}

} // namespace Source::Scripts::Scenes
