#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gameplay/Background/BackgroundScrollService.h"
#include "gameplay/Bonuses/BonusBoxService.h"
#include "gameplay/Bonuses/BonusService.h"
#include "gameplay/Bonuses/CoinsPickRadiusAdjustService.h"
#include "gameplay/GameFactory/GameFactory.h"
#include "gameplay/LevelFixture.h"
#include "gameplay/RunServicesFixture.h"
#include "gameplay/Levels/EndLevelService.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Levels/StartLevelService.h"
#include "gameplay/Levels/TriggerService.h"
#include "gameplay/Motion/JumpService.h"
#include "gameplay/Motion/PlayerMoveService.h"
#include "gameplay/Other/Blackout.h"
#include "gameplay/Other/CountdownTimer.h"
#include "gameplay/Pickups/CoinsCollectService.h"
#include "gameplay/Services/BalanceService.h"
#include "gameplay/Services/PauseService.h"
#include "gameplay/Services/ReviveService.h"
#include "platform/ClipAnimation.h"
#include "platform/Engine.h"

namespace Morvane::Tests {

// The small maps of these tests, next to this file.
std::filesystem::path TestMapsDir();

// A level played as the level scene plays it, built from a small Tiled map of tests/gameplay/maps
// by the game factory, with every level service constructed in the scene's order, the camera,
// the backdrop, the blackout and the countdown. The level is "t-1" of stage "stage-1"; its map
// is "Maps/<name>".
class MapLevelFixture : public RunServicesFixture {
protected:
    MapLevelFixture();
    ~MapLevelFixture() override;

    // Reads the fixture map and keeps it in the engine's store as the level's map.
    void UseMap(const std::string& name);
    // The level scene's assembly; then one frame, in which scene objects look services up.
    void Build();

    void Tap()
    {
        backend.Tap({960, 600});
        Frames(1);
    }
    // Frames until the condition holds, at most the seconds given; false when it never did.
    bool RunUntil(const std::function<bool()>& condition, double seconds);

    platform::SceneObject& PlayerObject() const { return player->Owner(); }
    template <class T>
    platform::SceneObject& Only(const std::vector<platform::Handle<T>>& items) const
    {
        EXPECT_EQ(items.size(), 1u);
        return items.front()->Owner();
    }

    std::shared_ptr<Source::Scripts::Configs::LevelData> levelData;
    std::shared_ptr<Source::Scripts::Main::Services::BalanceService> balance;
    std::shared_ptr<Source::Scripts::Infrastructure::GameFactory::GameFactory> factory;
    // The backdrop's looping images; empty by default.
    std::vector<std::shared_ptr<platform::Sprite>> backgroundLoop;

    Source::Scripts::Main::Levels::LevelMap* map = nullptr;
    Source::Scripts::Main::Player::Player* player = nullptr;
    std::shared_ptr<Source::Scripts::Main::Services::StartLevelService> startLevel;
    std::shared_ptr<Source::Scripts::Main::Services::TriggerService> triggers;
    std::shared_ptr<Source::Scripts::Main::Services::CoinsCollectService> coinsCollect;
    std::shared_ptr<Source::Scripts::Main::Services::EndLevelService> endLevel;
    std::shared_ptr<Source::Scripts::Main::Bonuses::BonusService> bonuses;
    std::shared_ptr<Source::Scripts::Main::Services::JumpService> jump;
    std::shared_ptr<Source::Scripts::Main::Services::PlayerMoveService> movement;
    std::shared_ptr<Source::Scripts::Main::Services::BackgroundScrollService> background;
    std::shared_ptr<Source::Scripts::Main::Bonuses::BonusBoxService> boxes;
    std::shared_ptr<Source::Scripts::Main::Services::PauseService> pause;
    std::shared_ptr<Source::Scripts::Main::Services::ReviveService> revive;
    Source::Scripts::Main::Other::Blackout* blackout = nullptr;
    platform::SpriteRenderer* blackoutSprite = nullptr;
    Source::Scripts::Main::Other::CountdownTimer* countdown = nullptr;
    platform::TextLabel* countdownText = nullptr;
    platform::ClipAnimation* countdownPulse = nullptr;

private:
    TestLevelBoot* _boot = nullptr;
    platform::SceneObject* _camera = nullptr;
    platform::SceneObject* _backgroundContainer = nullptr;
    platform::Template _segment;
};

} // namespace Morvane::Tests
