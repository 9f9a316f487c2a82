/*
 * Checks the menu's level list: which levels are open, what the buttons and the coin bar show, how
 * the arrows move between stages, and what picking a level does. The fixture builds a small
 * catalogue of stages with maps made of coins, and installs it for the whole program until the
 * test ends. A test first calls Progress, which puts the player's state into the container, and
 * then BuildLevelList, which lays out the screen and opens the list over that state. Scene
 * switching and promo codes are stubs, so a test reads requests and sets codes directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Levels/LevelsExtensions.h"
#include "core/Services/IScenesService.h"
#include "core/Services/RuntimeCacheService.h"
#include "gameplay/Bonuses/IPromoCodesService.h"
#include "gameplay/Levels/LevelMapDefinition.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "gameplay/Services/HealthService.h"
#include "platform/headless/LogCapture.h"
#include "screens/Menu/AvailablePromoCodePopupOpener.h"
#include "screens/Menu/LevelButton.h"
#include "screens/Menu/LevelLoadService.h"
#include "screens/Menu/LevelsPanel.h"
#include "screens/Menu/TargetSlider.h"
#include "support/SceneServiceStubs.h"
#include "tests/screens/ScreenLayouts.h"

namespace Morvane::Tests {
namespace {

using namespace Source::Scripts;
using Main::Levels::LevelsExtensions;
using Menu::LevelButton;
using Menu::LevelsPanel;
using Progress::LevelProgressData;
using Progress::PlayerProgressData;

// A level of the test catalogue: its id, whether it is open without progress, its coins.
struct LevelSpec {
    std::string id;
    bool initial;
    std::int32_t coins;
};

class StubPromoCodes final : public Main::Bonuses::IPromoCodesService {
public:
    // Looking up a stage that is not listed adds it as false, so a stage that a test does not
    // mention has no code. Tests that are not about codes can leave the map empty.
    std::map<std::string, bool> stagesWithCodes;
    // Does nothing, so the levels' maps stay as the fixture built them.
    void UpdateWithLevel(const OptionalString&, Main::Levels::LevelMap&) override {}
    bool HasPromoCodeForStage(const OptionalString& stageId) override { return stagesWithCodes[stageId.value_or("")]; }
};

// What the level loader asks of the scene switcher.
class RecordingScenes final : public Services::IScenesService {
public:
    std::vector<Services::SceneNames> requests;
    // Keeps the scene's name and ignores the runner and the loading screen. Nothing is loaded, and
    // the list of requests shows both which scene was asked for and how often.
    void LoadSceneAsync(Services::SceneNames sceneName, Infrastructure::ICoroutineRunner&, platform::Handle<platform::SceneObject>) override
    {
        requests.push_back(sceneName);
    }
};

// The level list over a catalogue of three stages, laid out as the menu lays it out: a button
// per level of the largest stage, the arrows, the coin bar and the promo code hint.
class LevelSelectionTest : public ScreenLayouts {
protected:
    LevelSelectionTest()
    {
        auto store = std::make_shared<platform::ResourceStore>();
        // The expected values below are worked out from this table. Stages a and b place 40 coins
        // each and stage c places 5, all of them on c1. Only a1 and c1 are open without progress,
        // and the stages have three, four and two levels, so just stage b fills the four buttons.
        const std::vector<std::pair<std::string, std::vector<LevelSpec>>> stages{
            {"stage-a", {{"a1", true, 10}, {"a2", false, 10}, {"a3", false, 20}}},
            {"stage-b", {{"b1", false, 10}, {"b2", false, 10}, {"b3", false, 10}, {"b4", false, 10}}},
            {"stage-c", {{"c1", true, 5}, {"c2", false, 0}}},
        };
        int order = 0;
        for (const auto& [stageId, levels] : stages) {
            auto stage = std::make_shared<Configs::StageData>();
            stage->Id = stageId;
            stage->Name = "Этап " + stageId;
            for (const auto& level : levels) {
                auto data = std::make_shared<Configs::LevelData>();
                data->Id = level.id;
                data->IsInitialLevel = level.initial;
                data->Map = "Maps/" + level.id;
                // The map holds nothing but its coins, in a row at x = 0, 1, 2 and so on. Their
                // number is what the buttons show after the slash and what the stage's total is
                // summed from.
                auto map = std::make_shared<Main::Levels::LevelMapDefinition>();
                for (std::int32_t i = 0; i < level.coins; ++i) {
                    Main::Levels::MapObject coin;
                    coin.Kind = Main::Levels::MapObjectKind::Coin;
                    coin.Position = {static_cast<float>(i), 1};
                    map->Objects.push_back(coin);
                }
                // The map is kept under the same path that the level's data names, so the two have
                // to be changed together. It goes into the engine's resources, while the stage
                // records go into the separate store.
                Main::Levels::LevelMapLoader::Keep(engine.Resources(), data->Map, map);
                stage->LevelData->push_back(data);
            }
            // Records are numbered from 1 in the order of the table, which is also the order in
            // which the arrow test expects to step through the stages.
            store->AddRecord("Configs/Stages/" + std::to_string(++order), stage);
        }
        LevelsExtensions::UseContent(store);
    }
    // The catalogue is shared by the whole program and not held by the fixture, so it has to be
    // taken out again or the next test would start with this one's stages.
    ~LevelSelectionTest() override { LevelsExtensions::UseContent(nullptr); }

    // The run's state with the furthest level reached and the levels' entries.
    void Progress(OptionalString lastOpened, std::vector<std::shared_ptr<LevelProgressData>> levels = {},
        Services::GameMode mode = Services::GameMode::Default)
    {
        // Progress and cache are both made anew, so nothing carries over from an earlier call, the
        // current stage included. A test that calls this repeatedly clears the container first,
        // because the same services are registered again below.
        progress = PlayerProgressData::New("player-1", "", "");
        progress->WithLastOpenedLevelId(std::move(lastOpened));
        progress->WithLevelsProgress(MakeArray(std::move(levels)));
        runtimeCache = std::make_shared<Services::RuntimeCacheService>(progress, mode);
        Container().RegisterSingle<Services::IRuntimeCacheService>(runtimeCache);
        Container().RegisterSingle<Main::Bonuses::IPromoCodesService>(promoCodes);
    }

    // A missing value is not the same as zero here: without coins or attempts the entry exists but
    // the button leaves that number blank. Attempts default to 1 for the tests that only care
    // about coins.
    static std::shared_ptr<LevelProgressData> Entry(const std::string& levelId, const std::string& stageId, std::optional<std::int32_t> coins,
        std::optional<std::int32_t> attempts = 1)
    {
        auto entry = LevelProgressData::New(levelId, stageId);
        entry->MaxCollectedCoinsAmount = coins;
        entry->Attempts = attempts;
        return entry;
    }

    // Progress has to be called first, since opening the list at the end reads the state it
    // registers. A second call builds a whole new set of screens, and the members then point to
    // the newest one.
    void BuildLevelList()
    {
        BuildMenuScreens();
        // Without this, a rebuilt list would leave the buttons of the previous screen in front,
        // and the tests would go on reading those.
        levelButtons.clear();
        platform::SceneObject& root = Object("LevelsPanel", nullptr, false);
        // Behind everything else of the list, as the menu lays it out.
        auto& backgroundImage = Add<platform::Image>("Background", {0, 0, 1920, 1080}, &root);
        auto& stageName = Add<platform::TextLabel>("StageName", {400, 40, 1100, 100}, &root);
        // Buttons are 260 wide and start 300 apart, at 200, 500, 800 and 1100, so they do not
        // overlap and a tap in the middle of one cannot land on its neighbour.
        for (int i = 0; i < 4; ++i) {
            platform::SceneObject& object = Object("Level" + std::to_string(i + 1), &root);
            auto& button = object.AddComponent<platform::Button>();
            button.SetBounds({200.0f + 300.0f * static_cast<float>(i), 300, 260, 240});
            // Coins and attempts hang under this group while the number hangs directly on the
            // button. The group's alpha is what fades for a locked level, and Text has to look in
            // the right one of the two places.
            auto& stats = Object("Stats", &object).AddComponent<platform::CanvasGroup>();
            levelButtons.push_back(&object.AddComponent<LevelButton>(LevelButton::Parts{
                .Button = &button,
                .Label = &Add<platform::TextLabel>("Number", button.Bounds(), &object),
                .CoinsCollected = &Add<platform::TextLabel>("Coins", button.Bounds(), &stats.Owner()),
                .AttemptsUsed = &Add<platform::TextLabel>("Attempts", button.Bounds(), &stats.Owner()),
                .StatsCanvasGroup = &stats,
                .EnabledAlpha = 1,
                .DisabledAlpha = 0.25f,
                .NumberEnabledColor = {1, 1, 1, 1},
                .NumberDisabledColor = {0.5f, 0.5f, 0.5f, 1},
            }));
        }
        previous = &Add<platform::Button>("Previous", {40, 400, 120, 120}, &root);
        next = &Add<platform::Button>("Next", {1760, 400, 120, 120}, &root);
        platform::SceneObject& bar = Object("Bar", &root);
        mainFill = &Add<platform::Slider>("Main", {400, 800, 1000, 40}, &bar);
        targetFill = &Add<platform::Slider>("Target", {400, 850, 1000, 10}, &bar);
        barText = &Add<platform::TextLabel>("Value", {1450, 800, 200, 60}, &bar);
        auto& slider = bar.AddComponent<Menu::TargetSlider>(Menu::TargetSlider::Parts{.MainFill = mainFill, .TargetFill = targetFill, .ValueText = barText});
        platform::SceneObject& hint = Object("Hint", &root);
        hintIcon = &Add<platform::Image>("Icon", {100, 800, 100, 100}, &hint);
        // The pointer events sit on the icon's own object, so it is the icon that has to be
        // touched for the hint, as the hint test does.
        auto& pointer = hintIcon->Owner().AddComponent<platform::PointerEvents>();
        hintText = &Add<platform::TextLabel>("Count", {210, 800, 100, 100}, &hint);
        auto& opener = hint.AddComponent<Menu::AvailablePromoCodePopupOpener>(Menu::AvailablePromoCodePopupOpener::Parts{
            .MenuScenePopupsHub = popupsHub, .PromoCodeText = hintText, .Icon = hintIcon, .PointerEvents = &pointer,
            .ActiveSprite = activeSprite, .InactiveSprite = inactiveSprite});
        list = &root.AddComponent<LevelsPanel>(LevelsPanel::Parts{
            .StageName = &stageName,
            .Background = &backgroundImage,
            .LevelButtons = levelButtons,
            .LevelButtonsContainer = &root,
            .NextStageButton = next,
            .PreviousStageButton = previous,
            .TargetSlider = &slider,
            .AvailablePromoCodePopupOpener = &opener,
        });
        // Opened last, when the buttons, the bar and the hint have all been handed over, because
        // opening already fills them with a stage.
        list->Open();
    }

    // Switches the list to the stage before reading it, so the stage stays on show afterwards and
    // some tests call this for that alone. A level counts as open when its button can be pressed.
    // The stage may not have more levels than there are buttons, which is four.
    std::vector<bool> OpenLevels(const std::string& stageId) const
    {
        list->ShowStageLevels(LevelsExtensions::GetStageById(stageId));
        const auto& levels = *LevelsExtensions::GetStageById(stageId)->LevelData;
        std::vector<bool> open;
        for (std::size_t i = 0; i < levels.size(); ++i)
            open.push_back(levelButtons[i]->Owner().GetComponent<platform::Button>()->Interactable());
        return open;
    }
    std::string Text(std::size_t button, const char* label) const
    {
        platform::SceneObject* owner = &levelButtons[button]->Owner();
        // The number is a direct child of the button and the other labels are children of Stats,
        // so a new label has to be placed under Stats to be found here.
        platform::SceneObject* found = std::string(label) == "Number" ? owner->FindChild(label) : owner->FindChild("Stats")->FindChild(label);
        return found->GetComponent<platform::TextLabel>()->Text();
    }

    std::shared_ptr<StubPromoCodes> promoCodes = std::make_shared<StubPromoCodes>();
    // The tests tell the two sprites apart by pointer. The active one stands for a stage with a
    // code left, the inactive one for a stage without.
    std::shared_ptr<platform::Sprite> activeSprite = std::make_shared<platform::Sprite>("promo-box-closed", nullptr, 100, 100);
    std::shared_ptr<platform::Sprite> inactiveSprite = std::make_shared<platform::Sprite>("promo-box-open", nullptr, 100, 100);
    std::vector<LevelButton*> levelButtons;
    platform::Button* previous = nullptr;
    platform::Button* next = nullptr;
    platform::Slider* mainFill = nullptr;
    platform::Slider* targetFill = nullptr;
    platform::TextLabel* barText = nullptr;
    platform::Image* hintIcon = nullptr;
    platform::TextLabel* hintText = nullptr;
    LevelsPanel* list = nullptr;
};

TEST_F(LevelSelectionTest, LevelsAreOpenUpToTheFurthestReachedOrWhenInitialOrInDevelopmentMode)
{
    // Reaching a level opens everything before it in the catalogue, across stages: with b3
    // reached, all of stage a and b1 to b3 are open, b4 is not, and c1 is open only because it is
    // an initial level. An id that is not in the catalogue opens no more than fresh progress does.
    const struct {
        const char* name;
        OptionalString lastOpened;
        Services::GameMode mode;
        std::map<std::string, std::vector<bool>> open;
    } cases[] = {
        {"fresh progress", std::nullopt, Services::GameMode::Default,
            {{"stage-a", {true, false, false}}, {"stage-b", {false, false, false, false}}, {"stage-c", {true, false}}}},
        {"development mode", std::nullopt, Services::GameMode::Development,
            {{"stage-a", {true, true, true}}, {"stage-b", {true, true, true, true}}, {"stage-c", {true, true}}}},
        {"the third level of the second stage reached", "b3", Services::GameMode::Default,
            {{"stage-a", {true, true, true}}, {"stage-b", {true, true, true, false}}, {"stage-c", {true, false}}}},
        {"a level the catalogue does not know", "z9", Services::GameMode::Default,
            {{"stage-a", {true, false, false}}, {"stage-b", {false, false, false, false}}, {"stage-c", {true, false}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case registers its own cache and promo codes, so those of the previous case have to
        // be removed first.
        Container().Clear();
        Progress(c.lastOpened, {}, c.mode);
        BuildLevelList();
        for (const auto& [stageId, open] : c.open) {
            EXPECT_EQ(OpenLevels(stageId), open) << stageId;
            // A locked level is drawn faded, an open one plain.
            for (std::size_t i = 0; i < open.size(); ++i)
                EXPECT_EQ(levelButtons[i]->Owner().FindChild("Stats")->GetComponent<platform::CanvasGroup>()->Alpha(), open[i] ? 1.0f : 0.25f);
        }
    }
}

TEST_F(LevelSelectionTest, ALevelButtonShowsItsNumberBestCoinsOfThePlacedAndAttempts)
{
    // The three levels cover an entry with values, an entry without them, and no entry at all,
    // which is the case of a3.
    Progress("a3", {Entry("a1", "stage-a", 7, 2), Entry("a2", "stage-a", std::nullopt, std::nullopt)});
    BuildLevelList();
    // Called to put stage a on show; which levels are open is not looked at here.
    OpenLevels("stage-a");
    const struct {
        std::size_t button;
        std::string number, coins, attempts;
    } expected[] = {
        {0, "1", "7/10", "2"},
        {1, "2", "/10", ""},  // an entry without values shows none
        {2, "3", "0/20", "0"}, // never played: the fresh entry's zeros
    };
    for (const auto& [button, number, coins, attempts] : expected) {
        SCOPED_TRACE(button);
        EXPECT_EQ(Text(button, "Number"), number);
        EXPECT_EQ(Text(button, "Coins"), coins);
        EXPECT_EQ(Text(button, "Attempts"), attempts);
    }
}

// The share is the stage's collected coins over its 40 placed. In the first case 10 + 15 + 5 = 30
// gives 0.75, and the 9 coins of a1 are left out because they belong to another stage. In the
// second 30 + 25 = 55 is more than the stage places and is capped at 1. In the third only the 4
// coins of b2 count, which gives 0.1.
TEST_F(LevelSelectionTest, TheCoinBarShowsTheStageShareAgainstItsTarget)
{
    // Stage B places 40 coins and completes at 0.8 (the default share).
    const struct {
        const char* name;
        std::string stageId;
        std::vector<std::shared_ptr<LevelProgressData>> levels;
        float fill, target;
        std::string text;
    } cases[] = {
        {"30 of 40", "stage-b", {Entry("b1", "stage-b", 10), Entry("b2", "stage-b", 15), Entry("b3", "stage-b", 5), Entry("a1", "stage-a", 9)}, 0.75f,
            0.8f, "75%"},
        {"more than the stage places now", "stage-b", {Entry("b1", "stage-b", 30), Entry("b2", "stage-b", 25)}, 1.0f, 0.8f, "100%"},
        {"entries without a value count nothing", "stage-b", {Entry("b1", "stage-b", std::nullopt), Entry("b2", "stage-b", 4)}, 0.1f, 0.8f, "10%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Container().Clear();
        Progress("b4", c.levels);
        BuildLevelList();
        list->ShowStageLevels(LevelsExtensions::GetStageById(c.stageId));
        EXPECT_FLOAT_EQ(mainFill->Value(), c.fill);
        EXPECT_FLOAT_EQ(targetFill->Value(), c.target);
        EXPECT_EQ(barText->Text(), c.text);
    }
}

// Built on the plain screen fixture, since the slider takes its numbers as arguments and needs
// neither the catalogue nor the menu's layout.
class TargetSliderTest : public ScreenFixture {
};

TEST_F(TargetSliderTest, SharesAreCappedAtTheWholeBarAndAnEmptyStageShowsNothing)
{
    auto& mainFill = Add<platform::Slider>("Main", {0, 0, 100, 10});
    auto& targetFill = Add<platform::Slider>("Target", {0, 20, 100, 10});
    auto& text = Add<platform::TextLabel>("Text", {0, 40, 100, 10});
    auto& slider = Object("Bar").AddComponent<Menu::TargetSlider>(Menu::TargetSlider::Parts{.MainFill = &mainFill, .TargetFill = &targetFill, .ValueText = &text});
    // Both shares are divided by max and capped separately: 50 of 40 fills the bar, and a target
    // of 60 over 40 stands at its end. A max of 0 gives 0 for both and not a division by zero. The
    // text is rounded to the nearest percent, so 2 of 3 reads 67% and not 66%.
    const struct {
        float current, target, max;
        float fill, targetShare;
        std::string text;
    } cases[] = {
        {30, 32, 40, 0.75f, 0.8f, "75%"},
        {50, 32, 40, 1.0f, 0.8f, "100%"},
        {30, 60, 40, 0.75f, 1.0f, "75%"},
        {0, 0, 0, 0.0f, 0.0f, "0%"},
        {1, 0, 3, 1.0f / 3, 0.0f, "33%"},
        {2, 0, 3, 2.0f / 3, 0.0f, "67%"},
    };
    // One slider goes through all the cases, so the empty stage has to overwrite the 75% and the
    // full target left by the case before it.
    for (const auto& c : cases) {
        slider.SetProgress(c.current, c.target, c.max);
        EXPECT_FLOAT_EQ(mainFill.Value(), c.fill) << c.current << "/" << c.max;
        EXPECT_FLOAT_EQ(targetFill.Value(), c.targetShare) << c.target << "/" << c.max;
        EXPECT_EQ(text.Text(), c.text);
    }
}

// A stage that is not there changes nothing shown and says so.
TEST_F(LevelSelectionTest, AMissingStageIsReportedAndLeavesTheListAsItWas)
{
    Progress("b4", {Entry("b1", "stage-b", 10)});
    BuildLevelList();
    list->ShowStageLevels(LevelsExtensions::GetStageById("stage-b"));
    // At this point the bar stands at 10 of 40 coins. Keeping the text lets the test prove that it
    // is unchanged, whatever the exact wording.
    const std::string before = barText->Text();
    // Has to exist before the call below, or the message would be gone by the time it is looked
    // for.
    platform::LogCapture log;
    list->ShowStageLevels(nullptr);
    EXPECT_TRUE(log.Contains("Current stage is null"));
    EXPECT_EQ(barText->Text(), before);
    EXPECT_EQ(Text(0, "Coins"), "10/10");
}

TEST_F(LevelSelectionTest, TheArrowsStepThroughTheStagesThatExistAndTheListOpensOnTheStagePlayedLast)
{
    // Even with progress up to the last level, the list opens on the first stage, because that
    // choice follows the current stage in the cache and the new cache has none set.
    Progress("c2");
    BuildLevelList();
    EXPECT_EQ(list->LastPlayedStage()->Id, "stage-a") << "nothing played yet in this run";
    EXPECT_FALSE(previous->Interactable());
    EXPECT_TRUE(next->Interactable());
    // Two steps lead from stage a over stage b to stage c, the last one, where only the way back
    // remains.
    Tap(*next);
    Tap(*next);
    EXPECT_EQ(list->LastPlayedStage()->Id, "stage-c");
    EXPECT_TRUE(previous->Interactable());
    EXPECT_FALSE(next->Interactable());
    Tap(*next);
    EXPECT_EQ(list->LastPlayedStage()->Id, "stage-c") << "the last stage's arrow does nothing";
    Tap(*previous);
    EXPECT_EQ(list->LastPlayedStage()->Id, "stage-b");

    // The current stage is read when the list opens, so it is closed and opened again for a change
    // in the cache to show.
    list->Close();
    runtimeCache->SetCurrentStageId("stage-b");
    list->Open();
    EXPECT_EQ(list->LastPlayedStage()->Id, "stage-b");
    // The cache accepts an id that no stage has, and the list then falls back to the first stage
    // when it is next opened.
    runtimeCache->SetCurrentStageId("no-such-stage");
    list->Close();
    list->Open();
    EXPECT_EQ(list->LastPlayedStage()->Id, "stage-a");
}

TEST_F(LevelSelectionTest, TheHintShowsItsPopupOnlyWhileAFingerRestsOnItAndACodeIsLeft)
{
    // Stage a, where the list opens, has no code left and stage b has one, so a single step of the
    // arrow changes the hint from 0/1 to 1/1.
    promoCodes->stagesWithCodes = {{"stage-a", false}, {"stage-b", true}};
    Progress("b4");
    BuildLevelList();
    EXPECT_EQ(hintText->Text(), "0/1");
    EXPECT_EQ(hintIcon->GetSprite(), inactiveSprite);
    // The tap is given to the backend directly so that the test runs the frames itself: after one
    // frame the finger is still down, after the next it has been lifted. That gap is the only time
    // the popup may show.
    backend.Tap(hintIcon->Bounds().Center());
    Frames(1);
    EXPECT_FALSE(Shown(*hintPopup)) << "no code left in the stage: nothing to hint at";
    // Lets this tap run to its end before the arrow is tapped.
    Frames(2);

    Tap(*next);
    EXPECT_EQ(hintText->Text(), "1/1");
    EXPECT_EQ(hintIcon->GetSprite(), activeSprite);
    backend.Tap(hintIcon->Bounds().Center());
    Frames(1);
    EXPECT_TRUE(Shown(*hintPopup)) << "while the finger rests";
    EXPECT_TRUE(background->IsActiveSelf());
    Frames(1);
    EXPECT_FALSE(Shown(*hintPopup)) << "released";
    EXPECT_FALSE(background->IsActiveSelf());
}

// Stages of three, four and two levels on four buttons: a stage shows as many as it has, and the
// rest neither show nor keep another stage's levels.
TEST_F(LevelSelectionTest, ButtonsPastAStagesLevelsAreHidden)
{
    Progress("b4");
    BuildLevelList();
    // The list is walked forward to stage c and then back. Stage c hides two buttons, so returning
    // to stage b also proves that hidden buttons come back.
    const struct {
        const char* stage;
        std::vector<bool> shown;
    } stages[] = {
        {"stage-a", {true, true, true, false}},
        {"stage-b", {true, true, true, true}},
        {"stage-c", {true, true, false, false}},
        {"stage-b", {true, true, true, true}},
    };
    bool forward = true;
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.stage);
        // Visibility is taken from the whole hierarchy, so a button counts as shown only while the
        // list around it is open too.
        std::vector<bool> shown;
        for (const LevelButton* button : levelButtons)
            shown.push_back(button->Owner().IsActiveInHierarchy());
        EXPECT_EQ(shown, stage.shown);
        if (std::string(stage.stage) == "stage-c")
            forward = false;
        // The tap moves on to the stage that the next turn expects: next after a and b, previous
        // from c onward. The one after the last turn is not checked.
        Tap(forward ? *next : *previous);
    }
}

TEST_F(LevelSelectionTest, APickedLevelIsLoadedOnlyWithALifeLeftAndOnlyAnOpenOneCanBePicked)
{
    // With a2 reached, the second button is open and the third, a3, is locked. The taps below use
    // these two.
    Progress("a2");
    BuildLevelList();
    // Works on the same cache as the list and the loader, so a life spent or added here is what
    // the loader finds when a level is picked.
    auto health = std::make_shared<Services::HealthService>(runtimeCache, clock);
    auto scenes = std::make_shared<RecordingScenes>();
    platform::SceneObject& runnerObject = Object("Runner");
    auto& runner = runnerObject.AddComponent<SceneRunner>();
    platform::SceneObject& loading = Object("LoadingScreen", nullptr, false);
    // Nothing below calls the loader by name. It is given the list and answers the taps on it, so
    // it has to stay alive until the end of the test.
    auto loader = std::make_shared<Menu::LevelLoadService>(health, runtimeCache, scenes, *list,
        std::static_pointer_cast<Infrastructure::ICoroutineRunner>(std::static_pointer_cast<SceneRunner>(runner.shared_from_this())), loading.GetHandle(),
        popupsHub->Owner().GetComponentHandle<Popups::MenuScenePopupsHub>());

    Tap(*levelButtons[2]->Owner().GetComponent<platform::Button>());
    EXPECT_TRUE(scenes->requests.empty()) << "a locked level cannot be pressed";

    // Three is all the lives there are at the start, as the count of 1 after adding one life
    // confirms at the end.
    ASSERT_TRUE(health->TrySpend(3));
    Tap(*levelButtons[1]->Owner().GetComponent<platform::Button>());
    EXPECT_TRUE(scenes->requests.empty()) << "without a life no level loads";
    // A refused pick must leave no level behind for the main scene, besides asking for no scene.
    EXPECT_EQ(runtimeCache->MainSceneData(), nullptr);
    EXPECT_TRUE(Shown(*noLivesPopup)) << "and the player is told so";
    // The popup is put away before the same level is tapped again.
    popupsHub->HideAll();

    health->Add(1);
    Tap(*levelButtons[1]->Owner().GetComponent<platform::Button>());
    // The whole list is compared, so this also proves that the two refused taps asked for nothing
    // and that this one asked only once.
    ASSERT_EQ(scenes->requests, std::vector{Services::SceneNames::MainScene});
    // The picked level travels to the main scene through the cache, as the scene request itself
    // carries only a name. The pointer is checked before the level's id is read from it.
    const auto& handOver = runtimeCache->MainSceneData();
    ASSERT_NE(handOver, nullptr);
    EXPECT_EQ(handOver->LevelData->Id, "a2");
    EXPECT_EQ(health->CurrentHealth(), 1) << "starting a level spends no life";
}

} // namespace
} // namespace Morvane::Tests
