/*
 * Drives the menu's and the level's panel hubs inside small built scenes and checks which panels
 * end up shown, which records the hub keeps and which errors a bad request raises. The fixtures
 * put the layout together; the tests then open and close panels through the hub and compare its
 * records with what the scene shows. Level tests share a recording pause service that has to be in
 * the container before the hub's first frame, because opening the pause panel depends on it.
 * Frames are stepped wherever a component must start or a fade must advance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gameplay/Services/IPauseService.h"
#include "platform/ui/UiSystem.h"
#include "screens/Panels/EndingPanel.h"
#include "screens/Panels/MainScenePanelsHub.h"
#include "screens/Panels/PausePanel.h"
#include "tests/screens/ScreenLayouts.h"

using namespace Source::Scripts::Panels;
using Morvane::Tests::CountingPanel;

namespace {

// Tells how often its object went through being shown and hidden.
class ActivationCounter final : public platform::Component {
public:
    // Runs one ahead of deactivations while the object is shown, since joining an active object
    // already counts as one activation.
    int activations = 0;
    int deactivations = 0;

protected:
    void OnActivate() override { ++activations; }
    void OnDeactivate() override { ++deactivations; }
};

// Builds no screen by itself, so a test can put together partial or incomplete layouts.
class PanelLayoutTest : public Morvane::Tests::ScreenLayouts {
};

// Builds the whole menu anew for each test, as gtest constructs one fixture per test, so hub
// records and panel counters never carry over.
class MenuPanelsTest : public Morvane::Tests::ScreenLayouts {
protected:
    MenuPanelsTest() { BuildMenuScreens(); }

    // Reads the hub's records rather than the scene. The two can differ: a panel activated
    // directly is shown but has no record.
    std::vector<IPanel*> Opened() const { return panelsHub->OpenedPanels(); }
};

// Pausing as the level's pause service does it, as far as the hub can tell.
class RecordingPauseService final : public Source::Scripts::Main::Services::IPauseService {
public:
    // Holds Pause and Resume in call order. Locking is left out, so a test can lock and unlock
    // without changing the list it expects.
    std::vector<std::string> calls;
    bool locked = false;

    // Records the call even while locked, so a caller that skips IsPausingLocked is caught by an
    // unexpected entry in calls.
    void Pause() override { calls.push_back("Pause"); }
    void Resume() override { calls.push_back("Resume"); }
    void LockPausing() override { locked = true; }
    void UnLockPausing() override { locked = false; }
    bool IsPausingLocked() const override { return locked; }
    bool IsHeld() const override { return false; }
};

// Puts a level's four panels and their hub together and runs one frame, so a test body starts with
// a hub that can already pause.
class LevelPanelsTest : public Morvane::Tests::ScreenLayouts {
protected:
    LevelPanelsTest()
    {
        // Must come before the frame at the end of this constructor, when the hub finds the
        // service.
        Container().RegisterSingle<Source::Scripts::Main::Services::IPauseService>(pauseService);
        endLevelPanel = &Object("EndLevelPanel", nullptr, false).AddComponent<CountingPanel>();
        infoPanel = &BuildInfoPanel(2);
        pausePanel = &Object("PausePanel", nullptr, false).AddComponent<PausePanel>();
        platform::SceneObject& ending = Object("EndingPanel", nullptr, false);
        // The buttons are created while the arguments are evaluated, so they exist under the
        // ending object before EndingPanel is constructed with their pointers.
        endingPanel = &ending.AddComponent<EndingPanel>(EndingPanel::Parts{
            .GooglePlayButton = &Add<platform::Button>("GooglePlay", {100, 800, 300, 100}, &ending),
            .AppStoreButton = &Add<platform::Button>("AppStore", {500, 800, 300, 100}, &ending),
            .TelegramButton = &Add<platform::Button>("Telegram", {900, 800, 300, 100}, &ending),
        });
        // Comes after the panels because Parts takes their pointers, which are still null until
        // the assignments above have run.
        hub = &Object("PanelsHub").AddComponent<MainScenePanelsHub>(MainScenePanelsHub::Parts{
            .EndLevelPanel = endLevelPanel, .InfoPanel = infoPanel, .PausePanel = pausePanel, .EndingPanel = endingPanel});
        // Without this frame the hub has no pause service yet, and OpenPausePanel throws
        // std::logic_error.
        Frames(1);
    }

    // Default member initializers run before the constructor body, so the service exists when it
    // is registered. The fixture keeps its own share to set the lock and read the calls.
    std::shared_ptr<RecordingPauseService> pauseService = std::make_shared<RecordingPauseService>();
    CountingPanel* endLevelPanel = nullptr;
    PausePanel* pausePanel = nullptr;
    EndingPanel* endingPanel = nullptr;
    MainScenePanelsHub* hub = nullptr;
};

} // namespace

// A known type without a panel is no error: the hub closes what is open, finds nothing to open and
// adds no record. Closing that type is quiet as well.
TEST_F(MenuPanelsTest, TheLeaderboardHasNoPanelInTheMenuSoAskingForItOnlyClosesWhatIsOpen)
{
    panelsHub->OpenPromoCodesPanel();
    ASSERT_TRUE(Shown(*promoCodesPanel));

    panelsHub->OpenLeaderboardPanel();
    EXPECT_FALSE(Shown(*promoCodesPanel));
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(Shown(*mainPanel)) << "the home view stays";
    panelsHub->CloseLeaderboardPanel();
    EXPECT_TRUE(Shown(*mainPanel));
}

TEST_F(MenuPanelsTest, OpeningTheLevelListClosesThePromoCodesAndKeepsTheHomeViewBeneath)
{
    // Sits on the home view's own object, so it counts how often that object is switched off and
    // on again, which Shown alone could not reveal.
    auto& watcher = mainPanel->Owner().AddComponent<ActivationCounter>();
    panelsHub->OpenPromoCodesPanel();
    // Taken after the promo codes opened, so only what opening the level list does to the home
    // view is measured.
    const int cyclesBefore = watcher.deactivations;

    panelsHub->OpenLevelsPanel();
    EXPECT_FALSE(Shown(*promoCodesPanel));
    // The home view is visible but is not among the records, so the list holds the level list
    // alone.
    EXPECT_EQ(Opened(), std::vector<IPanel*>{levelsPanel});
    EXPECT_EQ(levelsPanel->opens, 1);
    EXPECT_TRUE(Shown(*levelsPanel));
    EXPECT_TRUE(Shown(*mainPanel));
    EXPECT_EQ(watcher.deactivations, cyclesBefore + 1) << "one hidden-and-shown cycle of the home view per opening";
    // After n cycles the counts are n + 1 and n, which holds only if the home view was switched on
    // again after each hiding.
    EXPECT_EQ(watcher.activations, watcher.deactivations + 1);
}

// The home view has no record of its own, so an empty list and a visible home view belong
// together.
TEST_F(MenuPanelsTest, ClosingTheOnlyOpenPanelLeavesTheHomeView)
{
    panelsHub->OpenInfoPanel();
    panelsHub->CloseInfoPanel();
    EXPECT_TRUE(Opened().empty());
    EXPECT_FALSE(Shown(*infoPanel));
    EXPECT_TRUE(Shown(*mainPanel));
}

TEST_F(MenuPanelsTest, APanelTheHubDidNotOpenIsLeftAloneByCloseAndCloseAll)
{
    // The scene itself shows the level list; the hub never opened it.
    levelsPanel->Owner().SetActive(true);
    // Both calls go by the hub's records. The level list has none, so it stays visible and its
    // closes count stays at 0.
    panelsHub->CloseLevelsPanel();
    panelsHub->CloseAll();
    EXPECT_TRUE(Shown(*levelsPanel));
    EXPECT_EQ(levelsPanel->closes, 0) << "its OnClose does not run";

    // Opened through the hub, it is closed once: the record goes with the first close.
    panelsHub->OpenLevelsPanel();
    panelsHub->CloseLevelsPanel();
    panelsHub->CloseLevelsPanel();
    EXPECT_EQ(levelsPanel->closes, 1);
}

// Help is added on top instead of replacing what is open: the records go from {pause} to {pause,
// info}, and closing the help takes only its own record.
TEST_F(LevelPanelsTest, HelpOpensOverThePausePanelAndClosesAlone)
{
    hub->OpenPausePanel();
    hub->OpenInfoPanel();
    EXPECT_TRUE(Shown(*pausePanel));
    EXPECT_TRUE(Shown(*infoPanel));
    hub->CloseInfoPanel();
    EXPECT_FALSE(Shown(*infoPanel));
    EXPECT_TRUE(Shown(*pausePanel));
    EXPECT_EQ(hub->OpenedPanels(), std::vector<IPanel*>{pausePanel});
}

// The level's own "?": the run pauses first and the help opens over the pause panel, so no
// attempt is lost while the player reads; when the level cannot pause, nothing opens.
TEST_F(LevelPanelsTest, TheLevelsHelpPausesTheRunBeforeItOpens)
{
    // With the lock held the pause panel cannot open, and the help must not open without it.
    pauseService->LockPausing();
    hub->OpenHelpPaused();
    EXPECT_FALSE(Shown(*infoPanel));
    EXPECT_TRUE(pauseService->calls.empty());

    pauseService->UnLockPausing();
    hub->OpenHelpPaused();
    EXPECT_EQ(pauseService->calls, std::vector<std::string>{"Pause"});
    // The extra parentheses stop the preprocessor from splitting the macro argument at the comma
    // in the braces; lists of one element need none.
    EXPECT_EQ(hub->OpenedPanels(), (std::vector<IPanel*>{pausePanel, infoPanel}));
    hub->CloseInfoPanel();
    EXPECT_TRUE(Shown(*pausePanel)) << "closing the help leaves the run paused";
    // A "Resume" here would mean that closing the help had also closed the pause panel beneath it.
    EXPECT_EQ(pauseService->calls, std::vector<std::string>{"Pause"});
}

// Opening adds a record even for a panel that is already open, while closing hides the panel and
// takes one record. Two openings and one close therefore leave a hidden panel with one record.
TEST_F(LevelPanelsTest, APanelOpenedTwiceKeepsOneRecordAfterOneClose)
{
    hub->OpenInfoPanel();
    hub->OpenInfoPanel();
    EXPECT_EQ(hub->OpenedPanels(), (std::vector<IPanel*>{infoPanel, infoPanel}));
    hub->CloseInfoPanel();
    EXPECT_FALSE(Shown(*infoPanel));
    EXPECT_EQ(hub->OpenedPanels(), std::vector<IPanel*>{infoPanel});

    // Its last record makes CloseAll close it once more.
    infoPanel->Owner().SetActive(true);
    // The panel was switched on by hand just before, so that being hidden by CloseAll can be told
    // from having been hidden already.
    hub->CloseAll();
    EXPECT_FALSE(Shown(*infoPanel));
    EXPECT_TRUE(hub->OpenedPanels().empty());
}

// The end-of-level screen replaces everything, the ending panel is added on top. The records run
// {pause, info}, {end}, {end, ending} and, after the last close, {end}.
TEST_F(LevelPanelsTest, TheEndOfLevelScreenOpensAloneAndTheEndingPanelOverIt)
{
    hub->OpenPausePanel();
    hub->OpenInfoPanel();
    hub->OpenEndLevelPanel();
    EXPECT_FALSE(Shown(*pausePanel));
    EXPECT_FALSE(Shown(*infoPanel));
    hub->OpenEndingPanel();
    EXPECT_TRUE(Shown(*endLevelPanel));
    EXPECT_TRUE(Shown(*endingPanel));
    hub->CloseEndingPanel();
    EXPECT_EQ(hub->OpenedPanels(), std::vector<IPanel*>{endLevelPanel});
}

// The lock blocks both directions. The recorded calls run from none to "Pause", stay there through
// the refused close, and gain "Resume" only once the lock is gone.
TEST_F(LevelPanelsTest, ThePausePanelPausesAndResumesUnlessPausingIsLocked)
{
    pauseService->LockPausing();
    hub->OpenPausePanel();
    EXPECT_FALSE(Shown(*pausePanel));
    EXPECT_TRUE(pauseService->calls.empty()) << "a revive holds the lock: no pause, no panel";

    pauseService->UnLockPausing();
    hub->OpenPausePanel();
    EXPECT_TRUE(Shown(*pausePanel));
    EXPECT_EQ(pauseService->calls, std::vector<std::string>{"Pause"});

    // A refused close must leave the panel's record in place, or the close after unlocking would
    // find nothing to close and play would never resume.
    pauseService->LockPausing();
    hub->ClosePausePanel();
    EXPECT_TRUE(Shown(*pausePanel)) << "locked: the panel stays and play stays paused";
    EXPECT_EQ(pauseService->calls, std::vector<std::string>{"Pause"});

    pauseService->UnLockPausing();
    hub->ClosePausePanel();
    EXPECT_FALSE(Shown(*pausePanel));
    EXPECT_EQ(pauseService->calls, (std::vector<std::string>{"Pause", "Resume"}));
}

// The service is registered before the hub is created, yet opening fails until a frame has run.
// Registration alone is not enough; the hub needs its first frame.
TEST_F(PanelLayoutTest, TheLevelHubPausesOnlyOnceItHasFoundThePauseServiceAtItsFirstFrame)
{
    auto pauseService = std::make_shared<RecordingPauseService>();
    Container().RegisterSingle<Source::Scripts::Main::Services::IPauseService>(pauseService);
    auto& pause = Object("PausePanel", nullptr, false).AddComponent<PausePanel>();
    platform::SceneObject& ending = Object("EndingPanel", nullptr, false);
    auto& hub = Object("PanelsHub").AddComponent<MainScenePanelsHub>(MainScenePanelsHub::Parts{
        .EndLevelPanel = &Object("EndLevel", nullptr, false).AddComponent<CountingPanel>(),
        .InfoPanel = &BuildInfoPanel(1),
        .PausePanel = &pause,
        .EndingPanel = &ending.AddComponent<EndingPanel>(EndingPanel::Parts{.GooglePlayButton = &Add<platform::Button>("A", {}, &ending),
            .AppStoreButton = &Add<platform::Button>("B", {}, &ending),
            .TelegramButton = &Add<platform::Button>("C", {}, &ending)}),
    });
    // The error must come before the panel is shown, otherwise a pause panel would stand over a
    // level that is still running.
    EXPECT_THROW(hub.OpenPausePanel(), std::logic_error);
    EXPECT_FALSE(Shown(pause));
    Frames(1);
    hub.OpenPausePanel();
    EXPECT_TRUE(Shown(pause));
    EXPECT_EQ(pauseService->calls, std::vector<std::string>{"Pause"});
}

// Separates two answers of the lookup: a listed type without a panel gives null, while a value
// outside the enumeration throws.
TEST_F(LevelPanelsTest, TheLevelHubGivesItsOwnPanelsAndNoneForTheMenus)
{
    const struct {
        PanelType type;
        IPanel* level;
    } cases[] = {
        {PanelType::Info, infoPanel},
        {PanelType::Leaderboard, nullptr},
        {PanelType::Levels, nullptr},
        {PanelType::EndLevel, endLevelPanel},
        {PanelType::Pause, pausePanel},
        {PanelType::Promocodes, nullptr},
        {PanelType::Ending, endingPanel},
    };
    // ToString names the type in the failure message, as the pointers alone would not tell which
    // row failed.
    for (const auto& [type, level] : cases)
        EXPECT_EQ(hub->GetPanelByType(type), level) << ToString(type);
}

// Info is the only type that both hubs answer with a panel, and Leaderboard is null in both.
TEST_F(MenuPanelsTest, TheMenuHubGivesItsOwnPanelsAndNoneForTheLevels)
{
    const struct {
        PanelType type;
        IPanel* menu;
    } cases[] = {
        {PanelType::Info, infoPanel},
        {PanelType::Leaderboard, nullptr},
        {PanelType::Levels, levelsPanel},
        {PanelType::EndLevel, nullptr},
        {PanelType::Pause, nullptr},
        {PanelType::Promocodes, promoCodesPanel},
        {PanelType::Ending, nullptr},
    };
    for (const auto& [type, menu] : cases)
        EXPECT_EQ(panelsHub->GetPanelByType(type), menu) << ToString(type);
}

TEST_F(MenuPanelsTest, AValueOutsideTheEnumerationIsRefusedByEveryOperationThatLooksItUp)
{
    for (int value : {7, -1, 1000}) {
        const auto type = static_cast<PanelType>(value);
        // The number is written in signed decimal, so -1 gives "Panel of type '-1' was not
        // presented".
        const std::string message = "Panel of type '" + std::to_string(value) + "' was not presented";
        // Caught by hand because EXPECT_THROW checks only the type and the text matters here.
        // ADD_FAILURE covers the case where nothing is thrown.
        try {
            panelsHub->OpenSingle(type);
            ADD_FAILURE() << "OpenSingle(" << value << ") was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_THROW(panelsHub->OpenAdditive(type), std::invalid_argument);
        EXPECT_THROW(panelsHub->Close(type), std::invalid_argument);
    }
    // The refusals must leave no trace: a record added before the lookup failed would show up
    // here.
    EXPECT_TRUE(Opened().empty());
}

TEST_F(LevelPanelsTest, AValueOutsideTheEnumerationIsRefusedByTheLevelHubToo)
{
    try {
        hub->GetPanelByType(static_cast<PanelType>(12));
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Panel of type '12' was not presented");
    }
}

TEST_F(MenuPanelsTest, HelpPagesWrapBothWaysAndEveryOpeningStartsAtTheFirst)
{
    // Lists every visible page by index, so a page left on beside the current one fails the
    // comparison too.
    const auto shownPages = [&] {
        std::vector<int> shown;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->IsActiveInHierarchy())
                shown.push_back(static_cast<int>(i));
        return shown;
    };
    panelsHub->OpenInfoPanel();
    EXPECT_EQ(shownPages(), std::vector<int>{0});
    // With three pages, the taps in this part go 0, 2, 0, 1, 2.
    Tap(*previousPage);
    EXPECT_EQ(shownPages(), std::vector<int>{2}) << "before the first page comes the last";
    Tap(*nextPage);
    EXPECT_EQ(shownPages(), std::vector<int>{0}) << "after the last page comes the first";
    Tap(*nextPage);
    Tap(*nextPage);
    EXPECT_EQ(shownPages(), std::vector<int>{2});

    panelsHub->CloseInfoPanel();
    // Click presses the button directly, whereas a tap goes by screen position and would not reach
    // a hidden panel's button.
    nextPage->Click();
    // The index is still 2 after closing, so the return to the first page happens on opening.
    EXPECT_EQ(infoPanel->CurrentPageIndex(), 2) << "a hidden panel turns no pages";
    panelsHub->OpenInfoPanel();
    EXPECT_EQ(shownPages(), std::vector<int>{0});
}

// With a page count of 0 there is nothing to wrap around, so both buttons must leave the index at
// 0 and the panel must still open.
TEST_F(PanelLayoutTest, AHelpPanelWithoutPagesOpensAndTurnsNothing)
{
    auto& panel = BuildInfoPanel(0);
    panel.Open();
    nextPage->Click();
    previousPage->Click();
    EXPECT_EQ(panel.CurrentPageIndex(), 0);
    EXPECT_TRUE(Shown(panel));
}

// The missing button is reported while the component is being added, before any tap could reach
// it. The empty page list is not what is refused, since a panel without pages is valid.
TEST_F(PanelLayoutTest, ALayoutThatLeavesOutAPartIsRefusedWhenTheScreenIsPutTogether)
{
    platform::SceneObject& root = Object("InfoPanel");
    try {
        root.AddComponent<InfoPanel>(InfoPanel::Parts{.NextPageButton = &Add<platform::Button>("Next", {}, &root), .PreviousPageButton = nullptr, .Pages = {}});
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "The help panel's previous page button is not set");
    }
}

// A panel opens scaled and faded in; closed, it is gone for taps and its own screen at once
// and lingers a moment only as a picture over the home view, whose buttons take the taps.
TEST_F(MenuPanelsTest, APanelOpensAndClosesWithAShortScaleAndFadeAndTakesNoTapWhileClosing)
{
    auto look = [&](const platform::UiElement& element) { return platform::UiSystem::LookOf(element, engine.Time().UnscaledTime()); };
    // Lies exactly where the next-page button is, so one tap position shows which of the two takes
    // the tap.
    platform::Button& homeButton = Add<platform::Button>("HomeButton", nextPage->Bounds(), &mainPanel->Owner());
    int homeClicks = 0;
    auto homeClicked = homeButton.OnClick().Subscribe([&] { ++homeClicks; });

    panelsHub->OpenSingle(PanelType::Info);
    EXPECT_TRUE(infoPanel->Owner().IsActiveSelf());
    EXPECT_EQ(look(*nextPage).alpha, 0) << "the first frame of the opening";
    // Five frames land inside the animation: the panel is more than half opaque but not yet at
    // full size.
    Frames(5);
    EXPECT_GT(look(*nextPage).alpha, 0.5f);
    EXPECT_LT(look(*nextPage).transform.scale, 1.0f);
    Tap(*nextPage);
    EXPECT_TRUE(pages[1]->IsActiveSelf()) << "an opening panel takes taps where it is drawn";
    Frames(10);
    // Compared exactly, because the finished animation has to end on full alpha and the identity
    // transform, not merely near them.
    EXPECT_EQ(look(*nextPage).alpha, 1);
    EXPECT_TRUE(look(*nextPage).transform.IsIdentity());

    panelsHub->CloseAll();
    EXPECT_FALSE(infoPanel->Owner().IsActiveSelf()) << "closed at once";
    Tap(*nextPage);
    EXPECT_TRUE(pages[1]->IsActiveSelf()) << "the closing panel's button does nothing";
    // Exactly 1 also proves that the earlier tap, made while the panel was opening, did not fall
    // through to the home button.
    EXPECT_EQ(homeClicks, 1) << "the tap lands on what is beneath";
    // Needed because the check inside the callback never runs if the button is not visited, and
    // the test would then pass without a picture.
    bool drawn = false;
    engine.Ui().ForEachDrawn(engine.Time().UnscaledTime(), [&](const platform::UiElement& element, const platform::DrawnLook& shown) {
        if (&element == nextPage) {
            drawn = true;
            EXPECT_LT(shown.alpha, 1);
        }
    });
    EXPECT_TRUE(drawn) << "still drawn, closing";

    // Opened again in the middle of its closing, it opens from the start, drawn once.
    panelsHub->OpenSingle(PanelType::Info);
    Frames(12);
    // A count of 2 would mean that the picture of the interrupted closing is still drawn beside
    // the reopened panel.
    int times = 0;
    engine.Ui().ForEachDrawn(engine.Time().UnscaledTime(), [&](const platform::UiElement& element, const platform::DrawnLook&) {
        times += &element == nextPage;
    });
    EXPECT_EQ(times, 1);
}

// The popups' shared dimming fades in with the first popup and out with the last.
TEST_F(MenuPanelsTest, PopupsAndTheirDimmingOpenAndCloseWithAFade)
{
    // Placed under the popups' shared background, so it appears and fades together with it.
    auto& dim = Add<platform::Image>("Dim", {0, 0, 1920, 1080}, background);
    auto alphaOf = [&](const platform::UiElement& element) { return platform::UiSystem::LookOf(element, engine.Time().UnscaledTime()).alpha; };
    popupsHub->Show(Source::Scripts::Popups::SimplePopupType::QuitConfirmation);
    EXPECT_EQ(alphaOf(dim), 0);
    Frames(4);
    const float midway = alphaOf(dim);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    popupsHub->Show(Source::Scripts::Popups::SimplePopupType::NoLives);
    Frames(1);
    // A restarted fade would be one frame old here and so below the value reached after four
    // frames.
    EXPECT_GT(alphaOf(dim), midway) << "a second popup does not start the dimming over";
    Frames(10);
    popupsHub->HideAll();
    EXPECT_FALSE(background->IsActiveSelf());
    EXPECT_FALSE(quitPopup->Owner().IsActiveSelf());
    Frames(2);
    // No drawn alpha is negative, so if the dimming is never drawn this value stays and the first
    // check below fails.
    float closing = -1;
    engine.Ui().ForEachDrawn(engine.Time().UnscaledTime(), [&](const platform::UiElement& element, const platform::DrawnLook& shown) {
        if (&element == &dim)
            closing = shown.alpha;
    });
    EXPECT_GT(closing, 0) << "the dimming fades out on screen";
    EXPECT_LT(closing, 1);
}
