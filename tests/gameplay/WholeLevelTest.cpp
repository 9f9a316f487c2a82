#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Services.h"
#include "gameplay/LevelSceneFixture.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "progress/LocalSaveLoadService.h"
#include "support/LastChoiceRandom.h"
#include "tools/levels/ScriptedPlayer.h"

using namespace Source::Scripts;

namespace Morvane::Tests {

// The last level of the first stage played from its first tap to its end, on real physics and
// the game's own maps, by a player who looks ahead for obstacles; on the way the stage's promo
// code (drawn for the stage's last level) is found and its popup closed. The levels before were
// passed with all their coins, so this win completes the stage and opens the next one.
TEST_F(LevelSceneFixture, ALevelPlayedFromTheFirstTapToAWinWritesAndSavesItsProgress)
{
    auto promoCode = std::make_shared<Menu::Data::PromoCodeData>();
    promoCode->Id = "promo-city";
    promoCode->Value = "MORVANE-CITY-10";
    auto settings = std::make_shared<Progress::StageSettings>();
    settings->StageId = "stage-1";
    settings->PromoCode = promoCode;
    progress->StagesSettings = MakeArray<std::shared_ptr<Progress::StageSettings>>({settings});
    progress->Balance = 40;
    auto levels = MakeArray<std::shared_ptr<Progress::LevelProgressData>>();
    for (const char* level : {"1-1", "1-2", "1-3", "1-4", "1-5"}) {
        auto entry = Progress::LevelProgressData::New(level, "stage-1");
        entry->WithCoinsCollected(*Main::Levels::LevelMapLoader::CoinsOnMap(engine.Resources(), std::string("Levels/") + level))
            ->WithAttemptsUsed(2)
            ->WithPassed(true);
        levels->push_back(entry);
    }
    progress->LevelsProgressData = levels;
    progress->LastOpenedLevelId = "1-6";
    engine.SetRandom(std::make_shared<LastChoiceRandom>());
    Start();
    Open("1-6");

    auto& services = Infrastructure::Services::Container();
    const auto endLevel = services.Single<Main::Services::IEndLevelService>();
    const auto jump = services.Single<Main::Services::IJumpService>();
    const auto coinsCollect = services.Single<Main::Services::ICoinsCollectService>();
    std::vector<Main::Levels::LevelResult> ends;
    int attemptsSpent = 0;
    const platform::Subscription ended = endLevel->LevelEnded().Subscribe([&](Main::Levels::LevelResult result) { ends.push_back(result); });
    const platform::Subscription spent = endLevel->AttemptSpent().Subscribe([&](std::int32_t) { ++attemptsSpent; });
    // A touched coin is hidden once it has vanished or flown to the character.
    const auto coinsHidden = [&] {
        const auto coins = run.Map()->Coins();
        return static_cast<std::int32_t>(std::ranges::count_if(coins, [](const auto& coin) { return !coin->Owner().IsActiveSelf(); }));
    };
    ASSERT_EQ(coinsHidden(), 0);
    Levels::ScriptedPlayer player(*run.Map());
    ASSERT_GE(player.HazardCount(), 4u) << "three rocks and a gap";
    auto& popup = *run.Find("LevelScreens/Popups/PromoCodeInfoPopup");
    auto& closePopup = *run.Find<platform::Button>("LevelScreens/Popups/PromoCodeInfoPopup/CloseButton");

    Tap();
    int popupsClosed = 0;
    for (int frame = 0; frame < 60 * 90 && ends.empty(); ++frame) {
        if (popup.IsActiveSelf()) {
            Press(closePopup);
            ++popupsClosed;
            continue;
        }
        if (player.ShouldJump(PlayerObject().Position().x, jump->IsGrounded()))
            backend.Tap({960, 600});
        Frames(1);
    }
    ASSERT_EQ(ends, std::vector<Main::Levels::LevelResult>{Main::Levels::LevelResult::Win});
    EXPECT_EQ(attemptsSpent, 0) << "every obstacle was jumped";
    EXPECT_EQ(player.Jumps(), player.HazardCount());
    EXPECT_EQ(popupsClosed, 1);
    // Coins still in flight to the character land; then what the character touched is gone.
    Seconds(1);
    const std::int32_t coinsTouched = coinsHidden();
    EXPECT_GT(coinsTouched, 0);
    EXPECT_EQ(coinsCollect->CollectedCoinsAmount(), coinsTouched);
    const auto& coinsBoxes = run.cache->CollectedCoinsBoxesIds();
    ASSERT_TRUE(coinsBoxes);
    EXPECT_EQ(*coinsBoxes, std::vector<std::string>{"C1"});
    EXPECT_EQ(run.balance->Balance(), 40 + coinsTouched + 5) << "the coins touched and the coins box's 5";

    // The end of the level wrote the progress and saved it (the file is written beside the
    // frames); the file holds what the run has.
    WaitForTheSave();
    ASSERT_EQ(run.saveLoad->GetSaveStatus(), Progress::SaveStatus::Successful);
    Progress::LocalSaveLoadService file(LevelRun::SaveFileName(), dataFolder.Path());
    const auto saved = file.LoadProgress().Result();
    ASSERT_EQ(file.GetLoadStatus(), Progress::LoadStatus::Successful);
    EXPECT_EQ(saved->Balance, run.balance->Balance());
    EXPECT_EQ(saved->Lives, 3);
    EXPECT_EQ(saved->LastOpenedLevelId, "2-1") << "the stage is complete: the next one opens";
    const auto level = saved->GetLevelProgressById("1-6");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->IsPassed, true);
    EXPECT_EQ(level->Attempts, 1);
    EXPECT_EQ(level->MaxCollectedCoinsAmount, coinsTouched);
    ASSERT_TRUE(level->CollectedCoinsBoxesIds);
    EXPECT_EQ(*level->CollectedCoinsBoxesIds, std::vector<std::string>{"C1"});
    ASSERT_TRUE(saved->CollectedPromoCodes);
    ASSERT_EQ(saved->CollectedPromoCodes->size(), 1u);
    EXPECT_EQ(saved->CollectedPromoCodes->front()->Value, "MORVANE-CITY-10");
    EXPECT_EQ(run.remote->collectedPromoCodeStages, std::vector<std::string>{"stage-1"});
}

} // namespace Morvane::Tests
