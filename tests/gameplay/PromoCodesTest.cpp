/*
 * Checks in which level a stage's promo code is hidden, when it is still offered and how
 * collecting it interrupts play. The service tests build a small catalogue of stages, let
 * PromoCodesService place the codes with a given random source and read the result from
 * PromoLevels. The level tests open whole levels instead, with a random source that makes the
 * place of the code predictable. A code is offered until the player's progress lists it as
 * collected, so both groups prepare that record before the service is created. The catalogue of
 * stages is set for the whole process, and each PromoCatalogue clears it again when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Levels/LevelsExtensions.h"
#include "core/Services/RuntimeCacheService.h"
#include "gameplay/Bonuses/PromoCodeBox.h"
#include "gameplay/Bonuses/PromoCodesService.h"
#include "gameplay/LevelSceneFixture.h"
#include "gameplay/Levels/LevelMap.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessDevices.h"
#include "screens/Popups/PromoCodeInfoPopup.h"
#include "support/LastChoiceRandom.h"

using namespace Source::Scripts;
using Main::Bonuses::PromoCodesService;
using Menu::Data::PromoCodeData;

namespace Morvane::Tests {
namespace {

// Each call makes a new object, so two codes with the same id are different records. The service
// tests use this to show that collected codes are recognised by id.
std::shared_ptr<PromoCodeData> Code(const std::string& id)
{
    auto code = std::make_shared<PromoCodeData>();
    code->Id = id;
    code->Value = "MORVANE-" + id;
    code->Description = "Скидка 10% на технику Morvane";
    return code;
}

// Draws from a seeded generator and keeps the ranges it was asked for.
class RecordingRandom final : public platform::IRandom {
public:
    // The seed makes the draws repeatable. The numbers come from an ordinary generator, so noting
    // the ranges does not change the outcome.
    explicit RecordingRandom(std::uint32_t seed) : _random(seed) {}
    int Range(int minInclusive, int maxExclusive) override
    {
        ranges.emplace_back(minInclusive, maxExclusive);
        return _random.Range(minInclusive, maxExclusive);
    }
    std::vector<std::pair<int, int>> ranges;

private:
    platform::Random _random;
};

// Stages "s1", "s2", ... in play order with the given numbers of levels ("s1-1", "s1-2", ...),
// each stage's settings carrying a code "P1", "P2", ... unless told otherwise.
class PromoCatalogue {
public:
    // Counts of {10, 4} give the levels s1-1 to s1-10 and s2-1 to s2-4, with the codes P1 and P2.
    // A count of 0 gives a stage that has settings and a code but no levels.
    explicit PromoCatalogue(const std::vector<int>& levelCounts)
    {
        settings = MakeArray<std::shared_ptr<Progress::StageSettings>>();
        for (std::size_t s = 0; s < levelCounts.size(); ++s) {
            const std::string id = "s" + std::to_string(s + 1);
            auto stage = std::make_shared<Configs::StageData>();
            stage->Id = id;
            for (int l = 1; l <= levelCounts[s]; ++l) {
                auto level = std::make_shared<Configs::LevelData>();
                level->Id = id + "-" + std::to_string(l);
                stage->LevelData->push_back(level);
            }
            // With one leading zero the keys sort in play order for up to nine stages; "010" would
            // come before "02".
            store->AddRecord<Configs::StageData>("Configs/Stages/0" + std::to_string(s + 1) + "-" + id, stage);
            auto stageSettings = std::make_shared<Progress::StageSettings>();
            stageSettings->StageId = id;
            stageSettings->PromoCode = Code("P" + std::to_string(s + 1));
            settings->push_back(stageSettings);
        }
        Main::Levels::LevelsExtensions::UseContent(store);
        // The progress record and the settings member refer to the same StageSettings objects, so
        // a test can change a stage's code through either.
        progress->StagesSettings = settings;
    }
    // Content left behind here would be seen by the tests that follow.
    ~PromoCatalogue() { Main::Levels::LevelsExtensions::UseContent(nullptr); }

    std::shared_ptr<PromoCodesService> Service(platform::IRandom& random)
    {
        // The codes are placed while the service is constructed, so the progress record has to be
        // complete before this call. The cache is made anew for each service.
        cache = std::make_shared<Services::RuntimeCacheService>(progress, Services::GameMode::Default);
        return std::make_shared<PromoCodesService>(std::make_shared<Infrastructure::AssetsProviding::AssetsProvider>(store), cache, random);
    }

    // The level of the stage that holds its code, by position; -1 when none does.
    static int PositionIn(const PromoCodesService& service, const std::string& stageId)
    {
        for (const auto& [levelId, code] : service.PromoLevels())
            if (levelId.starts_with(stageId + "-"))
                return std::stoi(levelId.substr(stageId.size() + 1)) - 1;
        return -1;
    }

    std::shared_ptr<platform::ResourceStore> store = std::make_shared<platform::ResourceStore>();
    std::shared_ptr<Progress::PlayerProgressData> progress = Progress::PlayerProgressData::New("player-1", "", "");
    SharedArray<std::shared_ptr<Progress::StageSettings>> settings;
    std::shared_ptr<Services::RuntimeCacheService> cache;
};

} // namespace

TEST(PromoCodesServiceTest, TheFirstStagesCodeLiesPastItsFirstThreeLevelsAndAnotherStagesAnywhere)
{
    struct Case {
        const char* name;
        std::vector<int> levelCounts;
        std::vector<std::pair<int, int>> rangesDrawn;
    };
    // The upper end of a range is exclusive, so {3, 10} means positions 3 to 9, the levels 4 to
    // 10. A first stage of three levels or fewer has nothing past its third and draws from 0. In
    // the last case the empty stage draws nothing, and s2 still starts at 0, because being first
    // depends on the place in the catalogue and not on having levels.
    for (const Case& c : {
             Case{"ten levels, then four", {10, 4}, {{3, 10}, {0, 4}}},
             Case{"four levels: only the fourth", {4}, {{3, 4}}},
             Case{"a first stage cut to three levels: any of them", {3, 2}, {{0, 3}, {0, 2}}},
             Case{"one level", {1}, {{0, 1}}},
             Case{"an empty first stage holds none, and the next is not the first", {0, 5}, {{0, 5}}},
         }) {
        SCOPED_TRACE(c.name);
        PromoCatalogue catalogue(c.levelCounts);
        RecordingRandom random(7);
        const auto service = catalogue.Service(random);
        EXPECT_EQ(random.ranges, c.rangesDrawn);
        // Each stage with levels drew once, in order, and its code lies where the draw fell.
        std::size_t draw = 0;
        // The draw index moves on only for stages with levels. For {0, 5} the first stage is
        // skipped, and s2 is compared with the first range.
        for (std::size_t s = 0; s < c.levelCounts.size(); ++s) {
            const int position = PromoCatalogue::PositionIn(*service, "s" + std::to_string(s + 1));
            if (c.levelCounts[s] == 0) {
                EXPECT_EQ(position, -1);
                continue;
            }
            // A missing draw has to stop the test here, before the list is read past its end.
            ASSERT_LT(draw, c.rangesDrawn.size());
            const auto [from, to] = c.rangesDrawn[draw++];
            EXPECT_GE(position, from);
            EXPECT_LT(position, to);
        }
    }

    // Over many runs the first stage's code visits each of levels 4 to 10, and no other.
    std::set<int> firstStage;
    std::set<int> secondStage;
    // The seeds are fixed, so the outcome is the same on each run. With 300 draws over seven
    // positions, it is very unlikely that an even generator leaves one out.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        PromoCatalogue catalogue({10, 4});
        platform::Random random(seed);
        const auto service = catalogue.Service(random);
        firstStage.insert(PromoCatalogue::PositionIn(*service, "s1"));
        secondStage.insert(PromoCatalogue::PositionIn(*service, "s2"));
    }
    EXPECT_EQ(firstStage, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(secondStage, (std::set<int>{0, 1, 2, 3}));
}

TEST(PromoCodesServiceTest, CollectedCodesAreNotOfferedAndACodeCollectedDuringTheRunIsForgotten)
{
    // With four levels the first stage can only draw from {3, 4}, so its code lies in s1-4
    // whatever the seed, and the rest of the test can name that level.
    PromoCatalogue catalogue({4, 4, 4});
    // s2's code was collected in an earlier run (the back end sent it back as another record);
    // s3's settings carry no code.
    catalogue.progress->CollectedPromoCodes = MakeArray<std::shared_ptr<PromoCodeData>>({Code("P2")});
    (*catalogue.settings)[2]->PromoCode = nullptr;
    RecordingRandom random(3);
    const auto service = catalogue.Service(random);
    EXPECT_EQ(random.ranges.size(), 1u) << "only the first stage draws";
    ASSERT_EQ(service->PromoLevels().size(), 1u);
    EXPECT_EQ(service->PromoLevels().front().first, "s1-4");
    EXPECT_TRUE(service->HasPromoCodeForStage("s1"));
    // Three different reasons for the same answer follow: a code already collected, a stage
    // without a code and a stage that does not exist.
    EXPECT_FALSE(service->HasPromoCodeForStage("s2"));
    EXPECT_FALSE(service->HasPromoCodeForStage("s3"));
    EXPECT_FALSE(service->HasPromoCodeForStage("no-such-stage"));

    // The level of s1's code, built, shows its box with the code.
    platform::Engine engine{platform::headless::Devices()};
    engine.Scenes().Register(2, "MainScene", [](platform::Scene&) {});
    engine.Scenes().LoadScene(2);
    platform::SceneObject& root = engine.CreateObject("Map");
    auto& box = root.CreateChild("PromoCodeBox").AddComponent<Main::Bonuses::PromoCodeBox>("P1", nullptr);
    // The map component receives its parts when it is created, so the box has to be made first.
    Main::Levels::LevelMap::Parts parts;
    parts.PromoCodeBox = &box;
    auto& map = root.AddComponent<Main::Levels::LevelMap>(parts);
    // One map object serves for the different level ids below, so whether the box shows depends on
    // the id passed in and not on the map.
    service->UpdateWithLevel("s1-4", map);
    EXPECT_TRUE(box.Owner().IsActiveSelf());
    // A comparison of pointers: the box carries the record from the stage's settings, not a copy.
    EXPECT_EQ(box.PromoCode, (*catalogue.settings)[0]->PromoCode);
    service->UpdateWithLevel("s1-1", map);
    EXPECT_FALSE(box.Owner().IsActiveSelf()) << "a level without a code hides its box";

    // Collected in this run, as the box's collection adds it: no longer offered anywhere.
    catalogue.progress->CollectedPromoCodes = MakeArray<std::shared_ptr<PromoCodeData>>({Code("P2"), Code("P1")});
    EXPECT_FALSE(service->HasPromoCodeForStage("s1"));
    service->UpdateWithLevel("s1-4", map);
    EXPECT_FALSE(box.Owner().IsActiveSelf());
    EXPECT_TRUE(service->PromoLevels().empty());
}

namespace {

class PromoLevelTest : public LevelSceneFixture {
protected:
    // Runs before any test calls Start, so the code and the random source are in place when the
    // run's services are created.
    PromoLevelTest()
    {
        auto settings = std::make_shared<Progress::StageSettings>();
        settings->StageId = "stage-1";
        settings->PromoCode = code;
        progress->StagesSettings = MakeArray<std::shared_ptr<Progress::StageSettings>>({settings});
        // The stage's code goes to its last level.
        engine.SetRandom(std::make_shared<LastChoiceRandom>());
    }

    // Looked up anew on each call, because each opened level brings its own map. It may be used
    // only after Open.
    Main::Bonuses::PromoCodeBox& Box() const { return *run.Map()->PromoCodeBox(); }
    Popups::PromoCodeInfoPopup& Popup() const { return *run.Find<Popups::PromoCodeInfoPopup>("LevelScreens/Popups/PromoCodeInfoPopup"); }
    bool Collected() const
    {
        const auto& codes = run.cache->PlayerProgress()->CollectedPromoCodes;
        // The list may be missing altogether, which counts as not collected. The search compares
        // pointers, so collecting has to add the very record from the settings.
        return codes && std::ranges::find(*codes, code) != codes->end();
    }
    bool Playing(Configs::SoundType type) const
    {
        // A sound counts as playing when a source in the pool plays the clip configured for that
        // type. Empty places in the pool are skipped, and a type without a configured sound gives
        // false.
        const auto clip = run.assets->Load<Configs::SoundConfig>()->Find(type);
        for (const auto& source : run.sound->Pool())
            if (source && source->IsPlaying() && clip && source->Clip() == clip->Clip)
                return true;
        return false;
    }

    // Initialised before the constructor's body runs, although it is declared below it, so the
    // settings made there already get a valid code.
    std::shared_ptr<PromoCodeData> code = Code("promo-city");
};

} // namespace

TEST_F(PromoLevelTest, OnlyTheLevelThatHoldsTheStagesCodeShowsItsBox)
{
    // The stage ends with 1-8, and as the first stage it draws from positions 3 to 7. The last
    // choice is 7, which is the eighth level.
    for (const char* levelId : {"1-1", "1-8"}) {
        SCOPED_TRACE(levelId);
        Start();
        Open(levelId);
        const bool holds = std::string(levelId) == "1-8";
        EXPECT_EQ(Box().Owner().IsActiveSelf(), holds);
        if (holds) {
            EXPECT_EQ(Box().PromoCode, code);
        }
        StartOver();
    }
}

TEST_F(PromoLevelTest, TouchingTheBoxCollectsTheCodeFreezesAtOnceShowsItLaterAndPlayGoesOnOnlyAfterItCloses)
{
    Start();
    Open("1-8");
    Tap();
    // Past the level's last obstacle, a little before the box, on the ground.
    const platform::Vector3 box = Box().Owner().Position();
    // Only the horizontal position changes, so the character keeps its height on the ground and
    // runs the last 1.5 units into the box by itself.
    PlayerObject().SetPosition({box.x - 1.5f, PlayerObject().Position().y, 0});
    // Waiting for the collection itself, rather than a fixed time, puts the checks that follow
    // right after the touch.
    ASSERT_TRUE(RunUntil([&] { return Collected(); }, 2));

    // The frame of the touch: the code is the run's, the back end is told, the box's sound
    // plays and play stands still.
    EXPECT_EQ(run.remote->collectedPromoCodeStages, std::vector<std::string>{"stage-1"});
    EXPECT_TRUE(Playing(Configs::SoundType::PromoCodeBoxPickUp));
    EXPECT_FALSE(run.promoCodes->HasPromoCodeForStage("stage-1"));
    EXPECT_EQ(Box().Owner().GetComponentInChildren<platform::Animator>(true)->CurrentState(), "Open");
    const float frozenAt = PlayerObject().Position().x;
    // At 60 frames a second 1.2 seconds are 72 frames. After 70 frames, about 1.17 seconds, the
    // popup must still be hidden; after 74, about 1.23 seconds, it must be open.
    Frames(70);
    EXPECT_FLOAT_EQ(PlayerObject().Position().x, frozenAt);
    EXPECT_FALSE(Popup().Owner().IsActiveSelf()) << "not before 1.2 s";
    Frames(4);
    ASSERT_TRUE(Popup().Owner().IsActiveSelf()) << "at 1.2 s, give or take the frame";
    EXPECT_TRUE(run.Find("LevelScreens/Popups/PopupBackground")->IsActiveSelf());
    EXPECT_EQ(run.Find<platform::TextLabel>("LevelScreens/Popups/PromoCodeInfoPopup/Code")->Text(), "MORVANE-promo-city");

    // However long the popup stays, play waits for it, and no countdown runs.
    Seconds(5);
    EXPECT_FLOAT_EQ(PlayerObject().Position().x, frozenAt);
    EXPECT_FALSE(run.Find("LevelScreens/Countdown")->IsActiveSelf());

    Press(*run.Find<platform::Button>("LevelScreens/Popups/PromoCodeInfoPopup/CloseButton"));
    EXPECT_FALSE(Popup().Owner().IsActiveSelf());
    ASSERT_TRUE(run.Find("LevelScreens/Countdown")->IsActiveSelf()) << "closing it starts the countdown";
    EXPECT_EQ(run.Find<platform::TextLabel>("LevelScreens/Countdown/Seconds")->Text(), "3");
    // The countdown lasts three seconds: at 2.8 the character must still stand, and at 3.3 it must
    // have moved.
    Seconds(2.8);
    EXPECT_FLOAT_EQ(PlayerObject().Position().x, frozenAt);
    Seconds(0.5);
    EXPECT_GT(PlayerObject().Position().x, frozenAt) << "and play goes on when it ends";
    // The character stood at the box for several seconds, and that must not have added the code
    // again.
    EXPECT_EQ(run.cache->PlayerProgress()->CollectedPromoCodes->size(), 1u) << "collected once";
}

// The code's wait holds the level as its popup does: leaving the game, pressing Back or the
// pause button before the popup shows opens no pause panel, which the popup's close would leave
// open over a level that plays on.
TEST_F(PromoLevelTest, LeavingWhileTheCodeWaitsForItsPopupOpensNoPausePanel)
{
    enum class Way { ApplicationLeft, Back, PauseButton };
    for (const Way way : {Way::ApplicationLeft, Way::Back, Way::PauseButton}) {
        SCOPED_TRACE(way == Way::Back ? "Back" : way == Way::PauseButton ? "the pause button" : "the application left");
        // The progress record outlives the round. Without this, the code collected in the previous
        // round would still count, and the box would not show.
        progress->CollectedPromoCodes = nullptr;
        Start();
        Open("1-8");
        Tap();
        const platform::Vector3 box = Box().Owner().Position();
        PlayerObject().SetPosition({box.x - 1.5f, PlayerObject().Position().y, 0});
        ASSERT_TRUE(RunUntil([&] { return Collected(); }, 2));
        // About 0.17 seconds into the wait of 1.2, so play is already frozen but the popup is not
        // open yet.
        Frames(10);
        if (way == Way::Back) {
            backend.Press(platform::Key::Back);
        } else if (way == Way::PauseButton) {
            // The tap goes to the place of the button on the screen and passes through the input
            // like a player's. It gets a frame of its own to be processed.
            backend.Tap(run.Find<platform::Button>("LevelScreens/Hud/PauseButton")->Bounds().Center());
            Frames(1);
        } else {
            // Focus is lost first and the pause follows; coming back undoes them in the reverse
            // order. For the other two ways the calls after the frame only confirm the state the
            // game is already in.
            engine.SetApplicationFocused(false);
            engine.SetApplicationPaused(true);
        }
        Frames(1);
        engine.SetApplicationPaused(false);
        engine.SetApplicationFocused(true);
        const platform::SceneObject& pausePanel = *run.Find("LevelScreens/Panels/PausePanel");
        // Asks whether the panel is really visible, its parents included, and not only whether its
        // own switch is on.
        EXPECT_FALSE(pausePanel.IsActiveInHierarchy());

        ASSERT_TRUE(RunUntil([&] { return Popup().Owner().IsActiveSelf(); }, 2));
        Press(*run.Find<platform::Button>("LevelScreens/Popups/PromoCodeInfoPopup/CloseButton"));
        // Taken after the popup was closed, while the countdown still holds the character. Of the
        // 3.5 seconds that follow, three belong to the countdown and the rest is left for running.
        const float frozenAt = PlayerObject().Position().x;
        Seconds(3.5);
        EXPECT_GT(PlayerObject().Position().x, frozenAt) << "play goes on after the countdown";
        EXPECT_FALSE(pausePanel.IsActiveInHierarchy()) << "and no pause panel stands over it";
        StartOver();
    }
}

} // namespace Morvane::Tests
