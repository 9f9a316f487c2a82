#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ICoroutineRunner.h"
#include "core/Services.h"
#include "gameplay/Bonuses/BonusService.h"
#include "gameplay/Bonuses/CoinsPickRadiusAdjustService.h"
#include "gameplay/Levels/EndLevelService.h"
#include "gameplay/Levels/StartLevelService.h"
#include "gameplay/Levels/TriggerService.h"
#include "gameplay/Motion/JumpService.h"
#include "gameplay/Motion/PlayerMoveService.h"
#include "gameplay/Player/PlayerAppearance.h"
#include "gameplay/RunServicesFixture.h"
#include "platform/Engine.h"

namespace Morvane::Tests {

// The level scene's boot object as far as these tests need it: the scene's routine runner,
// and the step that runs the services every frame.
class TestLevelBoot : public platform::Component, public Source::Scripts::Infrastructure::ICoroutineRunner {
public:
    platform::RoutineHandle StartCoroutine(platform::Routine routine) override { return StartRoutine(std::move(routine)); }
    void StopCoroutine(platform::RoutineHandle handle) override { StopRoutine(handle); }

protected:
    void OnFrame() override { Source::Scripts::Infrastructure::Services::Container().Run(); }
};

// A small level on real physics: flat ground from x = -10 to 190 with its top at y = 0, the
// character standing at x = 0, and whatever obstacles, coins, bonus pick-ups and finish line a
// test places before calling Build(). The character runs at 3 m/s.
class LevelFixture : public RunServicesFixture {
protected:
    LevelFixture();

    // Level objects, placed before Build().
    void PlaceObstacle(float x);
    void PlaceFinish(float x);
    Source::Scripts::Main::Coin& PlaceCoin(float x, float y = 0.8f);
    // Bonus pick-ups are tall columns, so the character crosses them at any height.
    void PlaceMagnet(float x);
    void PlaceDoubleJump(float x);

    // Constructs the level services in the level scene's order and registers them.
    void Build();

    void TapPlayfield() { backend.Tap({960, 600}); }
    void TapButton() { backend.Tap(buttonBounds.Center()); }
    // A tap, and the frame that reads it.
    void Tap()
    {
        TapPlayfield();
        Frames(1);
    }

    platform::Vector3 PlayerPosition() const { return playerObject->Position(); }
    platform::Animator& DefaultLook() const { return *defaultLook; }
    platform::Animator& MagnetLook() const { return *magnetLook; }

    std::shared_ptr<Source::Scripts::Main::Services::StartLevelService> startLevel;
    std::shared_ptr<Source::Scripts::Main::Services::TriggerService> triggers;
    std::shared_ptr<Source::Scripts::Main::Services::EndLevelService> endLevel;
    std::shared_ptr<Source::Scripts::Main::Bonuses::BonusService> bonuses;
    std::shared_ptr<Source::Scripts::Main::Services::JumpService> jump;
    std::shared_ptr<Source::Scripts::Main::Services::PlayerMoveService> movement;
    std::shared_ptr<Source::Scripts::Main::Bonuses::CoinsPickRadiusAdjustService> coinRadius;

    platform::SceneObject* playerObject = nullptr;
    Source::Scripts::Main::Player::Player* player = nullptr;
    Source::Scripts::Main::Player::PlayerAppearance* appearance = nullptr;
    platform::SceneObject* camera = nullptr;
    platform::Rect buttonBounds{1700, 40, 180, 120};
    std::vector<platform::Handle<Source::Scripts::Main::Coin>> coins;

private:
    platform::Animator* defaultLook = nullptr;
    platform::Animator* magnetLook = nullptr;
    platform::Animator* doubleJumpLook = nullptr;
    TestLevelBoot* boot = nullptr;
};

} // namespace Morvane::Tests
