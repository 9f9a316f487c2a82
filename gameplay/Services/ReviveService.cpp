/*
 * Runs the revive as one coroutine, started when an attempt is spent with some left and stopped
 * when the level ends or the service goes away. The coroutine works on its own copy of the
 * parameters and refers to the service only weakly, to clear the stored handle at the end. With a
 * clip playing at both measurements, Resume is reached after 1 + 0.3 + 1 + 0.3 = 2.6 seconds, and
 * the 3-second countdown follows.
 */
#include "gameplay/Services/ReviveService.h"

#include "gameplay/Player/PlayerAnimationConstants.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Services {
namespace {

using Player::PlayerAnimationConstants;

// Looked up afresh at each use, because the player can be gone after a wait; the result is then
// null.
platform::Animator* CurrentAnimator(const ReviveService::Parameters& parameters)
{
    const Player::Player* player = parameters.Player.Get();
    return player ? player->Animator() : nullptr;
}

// The death and revive animations last a second for each clip the character plays.
double AnimationSeconds(const ReviveService::Parameters& parameters)
{
    const platform::Animator* animator = CurrentAnimator(parameters);
    return animator ? animator->PlayingClipCount() : 0;
}

} // namespace

ReviveService::ReviveService(Parameters parameters) : _parameters(std::move(parameters))
{
    _attemptSpent = _parameters.EndLevelService->AttemptSpent().Subscribe([this](std::int32_t attempts) {
        if (attempts > 0)
            _revive = _parameters.CoroutineRunner->StartCoroutine(Revive(weak_from_this(), _parameters));
    });
    _levelEnded = _parameters.EndLevelService->LevelEnded().Subscribe([this](Levels::LevelResult) {
        StopRevive();
        // Without this subscription no later attempt can start a revive once the level has ended.
        _attemptSpent.Reset();
        _levelEnded.Reset();
    });
}

// The routine has its own copies of the services, so it could run on without this stop.
ReviveService::~ReviveService() { StopRevive(); }

void ReviveService::StopRevive()
{
    if (_revive.IsValid())
        _parameters.CoroutineRunner->StopCoroutine(_revive);
    _revive = {};
}

platform::Routine ReviveService::Revive(std::weak_ptr<ReviveService> self, Parameters parameters)
{
    // Obstacle contacts are ignored from here on, and the character sinks under gravity.
    parameters.EndLevelService->SetRevive(true);
    parameters.PlayerMoveService->SetRevive(true);
    // The pause comes before the lock, since Pause does nothing while pausing is locked.
    parameters.PauseService->Pause();
    parameters.PauseService->LockPausing();
    parameters.BonusService->ResetBonuses();
    if (platform::Animator* animator = CurrentAnimator(parameters))
        animator->SetTrigger(PlayerAnimationConstants::Death);
    // Setting the trigger changes no state yet, so this counts the clip of the state that is still
    // current.
    co_await platform::WaitForSeconds(AnimationSeconds(parameters));
    co_await platform::WaitForSeconds(StepPauseSeconds);

    parameters.MusicService->PauseMusic();
    parameters.SoundService->PlaySound(Configs::SoundType::Revive, false);
    if (Other::Blackout* blackout = parameters.Blackout.Get())
        blackout->Show();
    if (platform::Animator* animator = CurrentAnimator(parameters))
        animator->SetBool(PlayerAnimationConstants::IsRevive, true);
    co_await platform::WaitForSeconds(AnimationSeconds(parameters));

    parameters.BackgroundScrollService->Reset();
    if (Levels::LevelMap* map = parameters.LevelMap.Get())
        map->ResetBonuses();
    Player::Player* player = parameters.Player.Get();
    const platform::SceneObject* spawnPoint = parameters.PlayerSpawnPoint.Get();
    if (player && spawnPoint)
        player->Owner().SetPosition(spawnPoint->Position());
    if (platform::Animator* animator = CurrentAnimator(parameters))
        animator->SetBool(PlayerAnimationConstants::IsRevive, false);
    if (Other::Blackout* blackout = parameters.Blackout.Get())
        blackout->Hide();
    co_await platform::WaitForSeconds(StepPauseSeconds);

    // Unlocked first, because Resume returns at once while pausing is locked.
    parameters.PauseService->UnLockPausing();
    parameters.JumpService->ResetJump();
    parameters.PauseService->Resume();
    parameters.MusicService->ResumeMusic();
    parameters.PlayerMoveService->SetRevive(false);
    parameters.EndLevelService->SetRevive(false);
    // IsReviving turns false here, while the countdown started by Resume still runs.
    if (const std::shared_ptr<ReviveService> service = self.lock())
        service->_revive = {};
}

} // namespace Source::Scripts::Main::Services
