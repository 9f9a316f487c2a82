/*
 * Tests when a stage counts as completed and what the reward check does about it. A fixture builds
 * a small world of an engine, menu popups, a runtime cache and stages whose coin totals are known;
 * each test then writes progress entries and asks the service. The completion check compares those
 * entries with the coins in the stage's maps, and the reward check reads the same cache, so
 * changing progress, settings or the current stage id steers both. Results are read back from the
 * wallet, the popup, the sound pool and a recording remote provider.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AssetsProviding/AssetsProvider.h"
#include "core/Levels/LevelsExtensions.h"
#include "core/Services.h"
#include "core/Services/RuntimeCacheService.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "gameplay/Other/HandleOf.h"
#include "gameplay/Services/BalanceService.h"
#include "gameplay/Services/SoundService.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/headless/HeadlessDevices.h"
#include "remote/Services/StageRewardService.h"
#include "screens/Popups/AvailablePromoCodeInfoPopup.h"
#include "screens/Popups/MenuScenePopupsHub.h"
#include "screens/Popups/PromoCodeInfoPopup.h"
#include "screens/Popups/RewardPopup.h"
#include "support/GameContent.h"
#include "support/RecordingRemoteDataProvider.h"

using namespace Source::Scripts;
using Remote::Services::StageRewardService;

namespace Morvane::Tests {
namespace {

// A map of the given number of coins and nothing else.
std::shared_ptr<Main::Levels::LevelMapDefinition> MapOfCoins(int coins)
{
    auto map = std::make_shared<Main::Levels::LevelMapDefinition>();
    // Coins stand one unit apart along x, so no two share a position: three coins sit at x = 0, 1
    // and 2. With 0 the loop does not run and the map stays empty, which "reward-z" relies on.
    for (int i = 0; i < coins; ++i) {
        Main::Levels::MapObject coin;
        coin.Kind = Main::Levels::MapObjectKind::Coin;
        coin.Shape = Main::Levels::MapShape::Ellipse;
        coin.Position = {static_cast<float>(i), 0};
        coin.Bounds = {{0, 0}, {0.6f, 0.6f}};
        map->Objects.push_back(coin);
    }
    return map;
}

// An empty field means the entry exists but the value is unknown. That differs from a level
// without an entry, which the tests write as an empty optional around the whole Entry.
struct Entry {
    std::optional<bool> passed;
    std::optional<std::int32_t> coins;
};

// The menu's side of the reward, on the game's content: stage "reward-a" of three levels whose
// maps hold 10, 20 and 30 coins, and stage "reward-z" of two levels without a coin, added to the
// game's stages; the run's cache, wallet and sounds; the menu's popups with the reward popup.
class StageRewardTest : public ::testing::Test {
protected:
    StageRewardTest()
    {
        // The container is shared by the whole process, so services left by an earlier test must
        // go before this one starts.
        Infrastructure::Services::Container().Clear();
        engine.Scenes().Register(1, "MenuScene", [](platform::Scene&) {});
        engine.Scenes().LoadScene(1);
        // The stages are added before the content is handed to LevelsExtensions, because the
        // lookup by id has to find them there.
        AddStage("00-reward-a", "reward-a", {10, 20, 30});
        AddStage("00-reward-z", "reward-z", {0, 0});
        Main::Levels::LevelsExtensions::UseContent(engine.SharedResources());

        // The array holds the same settings object as the fixture, so a test can change the pass
        // share, stage id or passed flag later through the member and the cache's progress sees
        // it.
        progress->StagesSettings = MakeArray<std::shared_ptr<Progress::StageSettings>>({settings});
        settings->StageId = "reward-a";
        settings->RewardAmount = 250;
        cache->SetCurrentStageId("reward-a");

        background = &engine.CreateObject("PopupBackground");
        // Background and popup start hidden, so finding them active later can only come from the
        // call under test.
        background->SetActive(false);
        platform::SceneObject& rewardObject = engine.CreateObject("RewardPopup");
        auto& amount = rewardObject.CreateChild("Amount").AddComponent<platform::TextLabel>();
        auto& close = rewardObject.CreateChild("Close").AddComponent<platform::Button>();
        reward = &rewardObject.AddComponent<Popups::RewardPopup>(Popups::RewardPopup::Parts{.RewardText = &amount, .CloseButton = &close});
        rewardObject.SetActive(false);
        rewardText = &amount;
        platform::SceneObject& promoObject = engine.CreateObject("PromoCodeInfoPopup");
        // Both helpers make a new child per call and return its component, which lets the Parts
        // below be filled inline.
        auto label = [&](const char* name) { return &promoObject.CreateChild(name).AddComponent<platform::TextLabel>(); };
        auto button = [&](const char* name) { return &promoObject.CreateChild(name).AddComponent<platform::Button>(); };
        auto& promo = promoObject.AddComponent<Popups::PromoCodeInfoPopup>(Popups::PromoCodeInfoPopup::Parts{.PromoCodeLabel = label("Code"),
            .Description = label("Description"),
            .ExpireDate = label("ExpireDate"),
            .PromoCodeImage = &promoObject.CreateChild("Picture").AddComponent<platform::Image>(),
            .LabelButton = button("CodeButton"),
            .CopyButton = button("Copy")});
        promoObject.SetActive(false);
        // The hint, like the promo code and quit popups, only completes the hub's parts; no test
        // here opens it.
        auto& hint = engine.CreateObject("Hint").AddComponent<Popups::AvailablePromoCodeInfoPopup>();
        hint.Owner().SetActive(false);
        auto& quit = engine.CreateObject("QuitConfirmationPopup").AddComponent<Popups::QuitConfirmationPopup>();
        quit.Owner().SetActive(false);
        // The hub's close buttons include the very button given to the reward popup, so both work
        // on the same control.
        hub = &engine.CreateObject("PopupsHub")
                   .AddComponent<Popups::MenuScenePopupsHub>(Popups::MenuScenePopupsHub::Parts{.PromoCodeInfoPopup = &promo,
                       .PopupBackground = background,
                       .AvailablePromoCodeInfoPopup = &hint,
                       .RewardPopup = reward,
                       .QuitConfirmationPopup = &quit,
                       .PopupCloseButtons = {&close}});
    }
    // The body runs before the members are destroyed, so the process-wide container and content
    // are released while the engine still exists. Otherwise the next test could reach content of
    // an engine that is gone.
    ~StageRewardTest() override
    {
        Infrastructure::Services::Container().Clear();
        Main::Levels::LevelsExtensions::UseContent(nullptr);
    }

    // Builds one level per number in coins, numbered from 1: "reward-a" with {10, 20, 30} gets
    // "reward-a-1" to "reward-a-3". Record forms its level ids by the same rule, and the two must
    // stay in step or the entries match no level.
    void AddStage(const std::string& path, const std::string& id, const std::vector<int>& coins)
    {
        auto stage = std::make_shared<Configs::StageData>();
        stage->Id = id;
        for (std::size_t i = 0; i < coins.size(); ++i) {
            auto level = std::make_shared<Configs::LevelData>();
            level->Id = id + "-" + std::to_string(i + 1);
            level->Map = "RewardTest/" + *level->Id;
            // The map is kept under the level's own key in the resources that the completion check
            // is given, so no map file is needed for "RewardTest/reward-a-1".
            Main::Levels::LevelMapLoader::Keep(engine.Resources(), level->Map, MapOfCoins(coins[i]));
            stage->LevelData->push_back(level);
        }
        engine.Resources().AddRecord<Configs::StageData>("Configs/Stages/" + path, stage);
    }

    // The progress entries of a stage's levels, in order; an absent entry is left out.
    void Record(const std::string& stageId, const std::vector<std::optional<Entry>>& entries)
    {
        auto levels = MakeArray<std::shared_ptr<Progress::LevelProgressData>>();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i])
                continue;
            auto level = Progress::LevelProgressData::Create();
            // The number comes from the position, not from how many entries were written, so
            // leaving out the second of three still yields ids ending in 1 and 3.
            level->LevelId = stageId + "-" + std::to_string(i + 1);
            level->StageId = stageId;
            level->IsPassed = entries[i]->passed;
            level->MaxCollectedCoinsAmount = entries[i]->coins;
            levels->push_back(level);
        }
        // The whole list is replaced, so entries of a previous case cannot leak into the next.
        progress->LevelsProgressData = levels;
    }

    std::shared_ptr<StageRewardService> Service()
    {
        // Each call makes a new service over the same cache, wallet and hub. What was paid is
        // therefore remembered by those shared objects between services.
        return std::make_shared<StageRewardService>(StageRewardService::Parameters{
            balance, cache, sound, remote, Main::Other::HandleOf(hub), engine.SharedResources()});
    }

    bool Completed(const char* stageId)
    {
        // Asks the static check directly, so judging a stage here needs no service and opens no
        // popup.
        return StageRewardService::IsStageCompleted(*cache, Main::Levels::LevelsExtensions::GetStageById(stageId), engine.Resources());
    }

    bool RewardSoundPlays() const
    {
        // The expected clip is looked up in the game's own sound config. A source counts only if
        // it is playing and holds that clip; empty pool slots are skipped.
        const auto clip = assets->Load<Configs::SoundConfig>()->Find(Configs::SoundType::StageReward);
        for (const auto& source : sound->Pool())
            if (source && source->IsPlaying() && source->Clip() == clip->Clip)
                return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse: the engine must come first because
    // assets and sound take it, and progress must precede the cache, which precedes the balance.
    platform::Engine engine{platform::headless::Devices(), GameContent()};
    std::shared_ptr<Progress::PlayerProgressData> progress = Progress::PlayerProgressData::New("player-1", "", "");
    std::shared_ptr<Progress::StageSettings> settings = std::make_shared<Progress::StageSettings>();
    std::shared_ptr<Services::RuntimeCacheService> cache = std::make_shared<Services::RuntimeCacheService>(progress, Services::GameMode::Default);
    std::shared_ptr<Main::Services::BalanceService> balance = std::make_shared<Main::Services::BalanceService>(cache);
    std::shared_ptr<Infrastructure::AssetsProviding::AssetsProvider> assets
        = std::make_shared<Infrastructure::AssetsProviding::AssetsProvider>(engine.SharedResources());
    std::shared_ptr<Services::SoundService> sound = std::make_shared<Services::SoundService>(assets, engine);
    std::shared_ptr<RecordingRemoteDataProvider> remote = std::make_shared<RecordingRemoteDataProvider>();
    // Plain pointers filled in by the constructor; the fixture does not delete them.
    platform::SceneObject* background = nullptr;
    Popups::RewardPopup* reward = nullptr;
    platform::TextLabel* rewardText = nullptr;
    Popups::MenuScenePopupsHub* hub = nullptr;
};

} // namespace

TEST_F(StageRewardTest, AStageIsCompleteWhenAllItsLevelsArePassedWithItsShareOfTheCoins)
{
    struct Case {
        const char* name;
        const char* stageId;
        std::vector<std::optional<Entry>> entries;
        float passPercent;
        bool completed;
    };
    // Shares are the collected sum over the map total. 8 + 15 + 24 = 47 of 60 is about 0.783,
    // below 0.8; an unknown value gives 10 + 0 + 30 = 40 of 60, about 0.667, above 0.6; 3 + 3 + 3
    // = 9 of 60 is exactly 0.15. The stage without coins is expected to behave like a float
    // division: 1 / 0 is infinity and passes, 0 / 0 is not a number and fails the comparison.
    for (const Case& c : {
             Case{"48 of 60 is 0.8: equality counts", "reward-a", {Entry{true, 8}, Entry{true, 16}, Entry{true, 24}}, 0.8f, true},
             Case{"47 of 60", "reward-a", {Entry{true, 8}, Entry{true, 15}, Entry{true, 24}}, 0.8f, false},
             Case{"a level not passed, whatever the coins", "reward-a", {Entry{true, 10}, Entry{false, 20}, Entry{true, 30}}, 0.8f, false},
             Case{"a level whose pass is not known", "reward-a", {Entry{true, 10}, Entry{std::nullopt, 20}, Entry{true, 30}}, 0.8f, false},
             Case{"a level without an entry", "reward-a", {Entry{true, 10}, Entry{true, 20}, std::nullopt}, 0.8f, false},
             Case{"best coins without a value count 0", "reward-a", {Entry{true, 10}, Entry{true, std::nullopt}, Entry{true, 30}}, 0.6f, true},
             Case{"another pass share", "reward-a", {Entry{true, 3}, Entry{true, 3}, Entry{true, 3}}, 0.15f, true},
             Case{"maps without coins, and a coin counted anyway", "reward-z", {Entry{true, 1}, Entry{true, 0}}, 0.8f, true},
             Case{"maps without coins, and none counted", "reward-z", {Entry{true, 0}, Entry{true, std::nullopt}}, 0.8f, false},
         }) {
        SCOPED_TRACE(c.name);
        // The settings follow the stage being judged, since the pass share belongs to a stage id.
        // The cache's current stage stays "reward-a" throughout, so the "reward-z" cases also show
        // that a stage passed in wins over the current one.
        settings->StageId = c.stageId;
        settings->PassPercent = c.passPercent;
        Record(c.stageId, c.entries);
        EXPECT_EQ(Completed(c.stageId), c.completed);
    }

    // Without a stage, the current one is judged; without entries, or paid already, none is.
    settings->StageId = "reward-a";
    // The loop ended on "reward-z", so id, share and entries are all set back to a completed
    // "reward-a" before the next checks.
    settings->PassPercent = 0.8f;
    Record("reward-a", {Entry{true, 8}, Entry{true, 16}, Entry{true, 24}});
    EXPECT_TRUE(StageRewardService::IsStageCompleted(*cache, nullptr, engine.Resources()));
    cache->SetCurrentStageId("no-such-stage");
    EXPECT_FALSE(StageRewardService::IsStageCompleted(*cache, nullptr, engine.Resources()));
    cache->SetCurrentStageId("reward-a");
    // The entries still reach 48 of 60, so only the id in this list can turn the answer to false.
    cache->SetCompletedStagesIds(MakeArray<std::string>({"stage-1", "reward-a"}));
    EXPECT_FALSE(Completed("reward-a")) << "paid in this run, or stored as completed";
    // The list is cleared first, so the next false comes from the missing entries and not from the
    // paid id.
    cache->SetCompletedStagesIds(nullptr);
    progress->LevelsProgressData = nullptr;
    EXPECT_FALSE(Completed("reward-a"));
}

TEST_F(StageRewardTest, ACompletedStagePaysItsRewardOnceShowsItAndTellsTheBackEnd)
{
    // PassPercent is not set in this test, so the payment also depends on the default in
    // StageSettings being no higher than 0.8.
    Record("reward-a", {Entry{true, 8}, Entry{true, 16}, Entry{true, 24}});
    const auto earlier = MakeArray<std::string>({"stage-1"});
    cache->SetCompletedStagesIds(earlier);
    // A starting balance shows that the reward is added and does not replace it: 40 + 250 = 290.
    // It is added before the subscription, so this change does not reach the callback.
    balance->Add(40);
    // Starts as true so that only the callback can make it false; if no balance change were
    // announced, the check below would fail.
    bool popupShownAtPayment = true;
    const platform::Subscription paid = balance->BalanceChanged().Subscribe([&](std::int32_t) { popupShownAtPayment = reward->Owner().IsActiveSelf(); });
    const auto service = Service();

    service->CheckForRewardAndShowPopup();
    EXPECT_EQ(balance->Balance(), 290);
    EXPECT_FALSE(popupShownAtPayment) << "the balance is paid first, then the popup shows";
    EXPECT_TRUE(reward->Owner().IsActiveSelf());
    EXPECT_TRUE(background->IsActiveSelf());
    EXPECT_EQ(rewardText->Text(), "250");
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_TRUE(cache->CompletedStagesIds());
    EXPECT_EQ(*cache->CompletedStagesIds(), (std::vector<std::string>{"stage-1", "reward-a"}));
    EXPECT_EQ(*earlier, std::vector<std::string>{"stage-1"}) << "a new array; the earlier one is left as it was";
    EXPECT_TRUE(RewardSoundPlays());
    EXPECT_EQ(remote->completedStages, std::vector<std::string>{"reward-a"});

    // No second payment in this run, whatever the menu asks.
    hub->CloseTopPopup();
    // The popup was closed first, so finding it inactive afterwards proves that this second call
    // did not open it again.
    service->CheckForRewardAndShowPopup();
    EXPECT_EQ(balance->Balance(), 290);
    EXPECT_FALSE(reward->Owner().IsActiveSelf());
    EXPECT_EQ(remote->completedStages.size(), 1u);
    EXPECT_TRUE(progress->Balance == 0) << "nothing is saved here: the next level's end carries the balance";
}

TEST_F(StageRewardTest, NothingIsPaidForAStageNotCompletedOrAlreadyPaidByTheBackEnd)
{
    struct Case {
        const char* name;
        std::vector<std::optional<Entry>> entries;
        bool passedOnTheBackEnd;
        const char* currentStage;
    };
    // Each case breaks one condition: a level not passed, a stage marked as passed in the
    // settings, or a current id that no stage has. In the last two the entries alone would be
    // enough.
    for (const Case& c : {Case{"not completed", {Entry{true, 8}, Entry{false, 16}, Entry{true, 24}}, false, "reward-a"},
             Case{"counted as passed by the back end", {Entry{true, 8}, Entry{true, 16}, Entry{true, 24}}, true, "reward-a"},
             Case{"no current stage", {Entry{true, 8}, Entry{true, 16}, Entry{true, 24}}, false, "no-such-stage"}}) {
        SCOPED_TRACE(c.name);
        Record("reward-a", c.entries);
        // Written in every case, so the true of the second does not carry over into the third.
        settings->IsPassed = c.passedOnTheBackEnd;
        cache->SetCurrentStageId(c.currentStage);
        Service()->CheckForRewardAndShowPopup();
        // The fixture is shared by all three cases, so a payment in one would also fail the later
        // ones; the first failing trace names the cause.
        EXPECT_EQ(balance->Balance(), 0);
        EXPECT_FALSE(reward->Owner().IsActiveSelf());
        EXPECT_TRUE(cache->CompletedStagesIds()->empty());
        EXPECT_TRUE(remote->completedStages.empty());
        EXPECT_FALSE(RewardSoundPlays());
    }
}

} // namespace Morvane::Tests
