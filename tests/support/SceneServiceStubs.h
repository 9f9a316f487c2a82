/*
 * Gives tests a level scene's set of registered services without any level behind them. One object
 * answers for fourteen of the level's interfaces with fixed values and empty methods, and a second
 * one covers the end of the level and counts its disposals. RegisterLevelStubs puts these two and
 * a coroutine runner into the service container under sixteen keys. The two counting functions
 * then ask the same container how many keys it holds, so a test can compare the numbers before and
 * after a scene is entered or left. The interfaces a stub inherits, the registrations and the sums
 * have to change together.
 */
#pragma once

#include <memory>

#include "core/ICoroutineRunner.h"
#include "core/Services.h"
#include "gameplay/Background/IBackgroundScrollService.h"
#include "gameplay/Bonuses/IBonusBoxService.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Bonuses/ICoinsPickRadiusAdjustService.h"
#include "gameplay/Bonuses/IPromoCodesCollectService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Levels/ITriggerService.h"
#include "gameplay/Motion/IHorizontalMoveService.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Motion/IPlayerMoveService.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "gameplay/Services/IPauseService.h"
#include "gameplay/Services/IReviveService.h"
#include "platform/Component.h"
#include "progress/IProgressWriteService.h"
#include "remote/Services/IStageRewardService.h"
#include "screens/Menu/ILevelLoadService.h"

namespace Morvane::Tests {

// Stand-ins for the services a level scene registers, in one object: enough to be registered,
// stepped and removed.
class LevelServicesStub final : public Source::Scripts::Main::Services::IStartLevelService,
                                public Source::Scripts::Main::Services::ITriggerService,
                                public Source::Scripts::Main::Services::IHorizontalMoveService,
                                public Source::Scripts::Main::Services::ICoinsCollectService,
                                public Source::Scripts::Main::Bonuses::IBonusService,
                                public Source::Scripts::Main::Services::IJumpService,
                                public Source::Scripts::Main::Services::IPlayerMoveService,
                                public Source::Scripts::Main::Bonuses::ICoinsPickRadiusAdjustService,
                                public Source::Scripts::Main::Services::IBackgroundScrollService,
                                public Source::Scripts::Progress::IProgressWriteService,
                                public Source::Scripts::Main::Bonuses::IBonusBoxService,
                                public Source::Scripts::Main::Services::IPauseService,
                                public Source::Scripts::Main::Bonuses::IPromoCodesCollectService,
                                public Source::Scripts::Main::Services::IReviveService {
public:
    // Hands out the member itself, so the reference holds only as long as this stub lives. Nothing
    // in the class raises the event.
    platform::Event<>& LevelStarted() override { return _levelStarted; }
    platform::Event<platform::Collider2D&>& TriggerEntered() override { return _triggerEntered; }
    // Constant, as are the other getters here: no call changes what a later one returns, so the
    // stub can be stepped any number of times in any order.
    float Velocity() const override { return 0; }
    std::int32_t CollectedCoinsAmount() const override { return 0; }
    void CollectCoins(std::int32_t) override {}
    // Activation and deactivation share one event object: a handler added through either accessor
    // is on the same list, and raising one would reach the listeners of both. The stub itself
    // raises neither.
    platform::Event<const std::shared_ptr<Source::Scripts::Main::Bonuses::IBonus>&>& BonusActivated() override { return _bonus; }
    platform::Event<const std::shared_ptr<Source::Scripts::Main::Bonuses::IBonus>&>& BonusDeactivated() override { return _bonus; }
    // Null stands for no bonus, so code run against this stub has to cope with an empty pointer
    // here.
    std::shared_ptr<Source::Scripts::Main::Bonuses::IBonus> LastBonus() const override { return nullptr; }
    void ResetBonuses() override {}
    // Together with IsSecondJump() this describes a player standing on the ground with no jump
    // under way.
    bool IsGrounded() const override { return true; }
    bool IsSecondJump() const override { return false; }
    void ResetJump() override {}
    void SetRevive(bool) override {}
    void Reset() override {}
    void Run() override {}
    void Pause() override {}
    void Resume() override {}
    void LockPausing() override {}
    void UnLockPausing() override {}
    // Stays false even after LockPausing(), since the lock methods keep no state; likewise Pause()
    // does not turn IsHeld() true.
    bool IsPausingLocked() const override { return false; }
    bool IsHeld() const override { return false; }

private:
    platform::Event<> _levelStarted;
    platform::Event<platform::Collider2D&> _triggerEntered;
    platform::Event<const std::shared_ptr<Source::Scripts::Main::Bonuses::IBonus>&> _bonus;
};

// The end-of-level service's stand-in: counts its disposals, as leaving a level disposes it.
class EndLevelServiceStub final : public Source::Scripts::Main::Services::IEndLevelService, public Source::Scripts::Infrastructure::IDisposable {
public:
    platform::Event<Source::Scripts::Main::Levels::LevelResult>& LevelEnded() override { return _levelEnded; }
    // Neither winning nor losing raises LevelEnded(), so a listener hears nothing from these two
    // calls.
    void WinLevel() override {}
    void LoseLevel() override {}
    platform::Event<std::int32_t>& AttemptSpent() override { return _attemptSpent; }
    float AttemptsFill() const override { return 1; }
    bool IsForceQuit() const override { return false; }
    void SetRevive(bool) override {}
    // Adds up instead of setting a flag, so a second disposal shows as 2 and a forgotten one as 0.
    void Dispose() override { ++disposals; }

    // Public, so a test that keeps its own pointer to the stub can read the count after the scene
    // has let go of it.
    int disposals = 0;

private:
    platform::Event<Source::Scripts::Main::Levels::LevelResult> _levelEnded;
    platform::Event<std::int32_t> _attemptSpent;
};

// Both menu interfaces in one object. RegisterLevelStubs leaves it out, so a test that wants the
// menu's keys has to register it under each of them itself.
class MenuServicesStub final : public Source::Scripts::Menu::ILevelLoadService, public Source::Scripts::Remote::Services::IStageRewardService {
public:
    void CheckForRewardAndShowPopup() override {}
};

// A scene's routine runner, as the boot objects are.
class SceneRunner final : public platform::Component, public Source::Scripts::Infrastructure::ICoroutineRunner {
public:
    // The routine runs on the object that owns this component, not on the runner, so the component
    // must have an owner before it is asked to start anything.
    platform::RoutineHandle StartCoroutine(platform::Routine routine) override { return Owner().StartRoutine(std::move(routine)); }
    // Goes to the same owner that issued the handle in StartCoroutine().
    void StopCoroutine(platform::RoutineHandle handle) override { Owner().StopRoutine(handle); }
};

// Registers what a level scene registers, in its order of keys.
inline void RegisterLevelStubs(std::shared_ptr<LevelServicesStub> level, std::shared_ptr<EndLevelServiceStub> endLevel,
    std::shared_ptr<Source::Scripts::Infrastructure::ICoroutineRunner> runner)
{
    namespace Main = Source::Scripts::Main;
    // Taken by reference: registering into a copy would leave the container that the counting
    // functions read unchanged.
    auto& services = Source::Scripts::Infrastructure::Services::Container();
    services.RegisterSingle<Source::Scripts::Infrastructure::ICoroutineRunner>(std::move(runner));
    // Passed without a move here and below, because the same pointer is needed for fourteen keys;
    // moving it early could leave the later ones with null.
    services.RegisterSingle<Main::Services::IStartLevelService>(level);
    services.RegisterSingle<Main::Services::ITriggerService>(level);
    services.RegisterSingle<Main::Services::IHorizontalMoveService>(level);
    services.RegisterSingle<Main::Services::ICoinsCollectService>(level);
    // A separate object, placed here among the keys of the shared stub to keep the scene's order.
    // Used just once, so its pointer can be moved.
    services.RegisterSingle<Main::Services::IEndLevelService>(std::move(endLevel));
    services.RegisterSingle<Main::Bonuses::IBonusService>(level);
    services.RegisterSingle<Main::Services::IJumpService>(level);
    services.RegisterSingle<Main::Services::IPlayerMoveService>(level);
    services.RegisterSingle<Main::Bonuses::ICoinsPickRadiusAdjustService>(level);
    services.RegisterSingle<Main::Services::IBackgroundScrollService>(level);
    services.RegisterSingle<Source::Scripts::Progress::IProgressWriteService>(level);
    services.RegisterSingle<Main::Bonuses::IBonusBoxService>(level);
    services.RegisterSingle<Main::Services::IPauseService>(level);
    services.RegisterSingle<Main::Bonuses::IPromoCodesCollectService>(level);
    services.RegisterSingle<Main::Services::IReviveService>(level);
}

// How many of the level scene's sixteen keys and of the menu's two are registered now.
inline int RegisteredLevelKeys()
{
    namespace Main = Source::Scripts::Main;
    const auto& services = Source::Scripts::Infrastructure::Services::Container();
    // Each registered key adds 1. After RegisterLevelStubs the sum is 1 for the runner, 1 for the
    // end-level stub and 14 for the shared stub, 16 in all. A key missing from this sum would go
    // unnoticed if it were left behind.
    return services.IsRegistered<Source::Scripts::Infrastructure::ICoroutineRunner>() + services.IsRegistered<Main::Services::IStartLevelService>() +
        services.IsRegistered<Main::Services::ITriggerService>() + services.IsRegistered<Main::Services::IHorizontalMoveService>() +
        services.IsRegistered<Main::Services::ICoinsCollectService>() + services.IsRegistered<Main::Services::IEndLevelService>() +
        services.IsRegistered<Main::Bonuses::IBonusService>() + services.IsRegistered<Main::Services::IJumpService>() +
        services.IsRegistered<Main::Services::IPlayerMoveService>() + services.IsRegistered<Main::Bonuses::ICoinsPickRadiusAdjustService>() +
        services.IsRegistered<Main::Services::IBackgroundScrollService>() + services.IsRegistered<Source::Scripts::Progress::IProgressWriteService>() +
        services.IsRegistered<Main::Bonuses::IBonusBoxService>() + services.IsRegistered<Main::Services::IPauseService>() +
        services.IsRegistered<Main::Bonuses::IPromoCodesCollectService>() + services.IsRegistered<Main::Services::IReviveService>();
}

// Counted apart from the level's keys, so a test can tell which scene's services are present: with
// an empty container, RegisterLevelStubs brings the level count to 16 and leaves this one at 0.
// Its highest value is 2.
inline int RegisteredMenuKeys()
{
    const auto& services = Source::Scripts::Infrastructure::Services::Container();
    return services.IsRegistered<Source::Scripts::Menu::ILevelLoadService>() +
        services.IsRegistered<Source::Scripts::Remote::Services::IStageRewardService>();
}

} // namespace Morvane::Tests
