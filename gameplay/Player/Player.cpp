/*
 * Drives the animator of the look on show from the level's start and end. The first frame takes
 * the current animator and subscribes to both services and to the appearance; the handlers read
 * the stored animator when they run, so they act on the look showing at that moment. A change of
 * look carries the running state over before the new animator replaces the old.
 */
#include "gameplay/Player/Player.h"

#include "core/Services.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Player/PlayerAnimationConstants.h"
#include "gameplay/Player/PlayerAppearance.h"

namespace Source::Scripts::Main::Player {

void Player::OnFirstFrame()
{
    _animator = _playerAppearance->GetCurrentAnimator();
    auto& services = Infrastructure::Services::Container();
    _startLevelService = services.Single<Services::IStartLevelService>();
    _endLevelService = services.Single<Services::IEndLevelService>();
    _levelStarted = _startLevelService->LevelStarted().Subscribe([this] {
        if (_animator)
            _animator->SetBool(PlayerAnimationConstants::IsRunning, true);
    });
    _levelEnded = _endLevelService->LevelEnded().Subscribe([this](Levels::LevelResult result) {
        if (!_animator)
            return;
        _animator->SetBool(PlayerAnimationConstants::IsRunning, false);
        _animator->SetTrigger(result == Levels::LevelResult::Win ? PlayerAnimationConstants::Win : PlayerAnimationConstants::Death);
    });
    _animatorChanged = _playerAppearance->AnimatorChanged().Subscribe([this](platform::Animator& shown) { OnAnimatorChanged(shown); });
}

void Player::OnAnimatorChanged(platform::Animator& shown)
{
    // A character that is airborne keeps running in its new look, so a look changed in the
    // air does not freeze it mid-jump.
    if (_animator) {
        // Read from the outgoing animator, so this must come before the pointer is replaced.
        // Standing on the ground stays standing; airborne gives running even if the flag was off.
        // Triggers are not carried over.
        const bool wasRunning = _animator->GetBool(PlayerAnimationConstants::IsRunning);
        const bool wasGrounded = _animator->GetBool(PlayerAnimationConstants::IsGrounded);
        shown.SetBool(PlayerAnimationConstants::IsRunning, wasRunning || !wasGrounded);
        shown.SetBool(PlayerAnimationConstants::IsGrounded, wasGrounded);
    }
    _animator = &shown;
}

void Player::OnDeactivate()
{
    _levelStarted.Reset();
    _levelEnded.Reset();
    _animatorChanged.Reset();
}

} // namespace Source::Scripts::Main::Player
