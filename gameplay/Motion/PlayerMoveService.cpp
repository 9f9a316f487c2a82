/*
 * Turns the speeds worked out by the motion services into the body's velocity and the animator's
 * flags. Run does this while the level is on and not paused; before the start, after the end and
 * in a paused revive it gives the body the gravity vector as its velocity instead. A plain pause
 * puts the body to sleep, and Run then leaves it alone.
 */
#include "gameplay/Motion/PlayerMoveService.h"

#include "gameplay/Player/PlayerAnimationConstants.h"

namespace Source::Scripts::Main::Services {

using Player::PlayerAnimationConstants;

PlayerMoveService::PlayerMoveService(Parameters parameters) : _parameters(std::move(parameters))
{
    HoldByGravity();
    if (auto* follow = _parameters.SmoothFollow.Get(); follow && _parameters.Player)
        follow->SetTarget(_parameters.Player->Owner());
    _levelStarted = _parameters.StartLevelService->LevelStarted().Subscribe([this] {
        // The handler drops its own subscription, so the service reacts to one start only; the
        // level's end is treated the same way.
        _levelStarted.Reset();
        _isLevelStarted = true;
    });
    _levelEnded = _parameters.EndLevelService->LevelEnded().Subscribe([this](Levels::LevelResult) {
        _levelEnded.Reset();
        _isLevelStarted = false;
        HoldByGravity();
    });
    _attemptSpent = _parameters.EndLevelService->AttemptSpent().Subscribe([this](std::int32_t) {
        // The level stays started here, so unless a pause follows, the next Run sets the run and
        // jump speeds again.
        HoldByGravity();
        // A hit shakes the view for a moment.
        if (auto* follow = _parameters.SmoothFollow.Get())
            follow->Shake();
    });
}

void PlayerMoveService::HoldByGravity()
{
    // Gravity serves as a velocity here, not as an acceleration: with gravity (0, -10) the body
    // gets 10 units a second downwards, and its run and jump speeds are overwritten.
    if (auto* body = _parameters.PlayerRigidbody.Get())
        body->SetVelocity(_parameters.Physics->Gravity2D());
}

platform::Animator* PlayerMoveService::CurrentAnimator() const
{
    const Player::Player* player = _parameters.Player.Get();
    return player ? player->Animator() : nullptr;
}

void PlayerMoveService::Pause()
{
    _isPause = true;
    if (auto* body = _parameters.PlayerRigidbody.Get())
        body->Sleep();
    if (auto* animator = CurrentAnimator())
        animator->SetBool(PlayerAnimationConstants::IsRunning, false);
}

void PlayerMoveService::Resume()
{
    _isPause = false;
    if (auto* body = _parameters.PlayerRigidbody.Get())
        body->WakeUp();
    if (auto* animator = CurrentAnimator())
        animator->SetBool(PlayerAnimationConstants::IsRunning, true);
}

void PlayerMoveService::Run()
{
    if (_isLevelStarted && !_isPause) {
        // These values date from the jump service's own last Run, which is not called from here.
        const IJumpService& jump = *_parameters.JumpService;
        if (auto* body = _parameters.PlayerRigidbody.Get())
            body->SetVelocity({_parameters.HorizontalMoveService->Velocity(), jump.Velocity()});
        if (auto* animator = CurrentAnimator()) {
            animator->SetBool(PlayerAnimationConstants::IsGrounded, jump.IsGrounded());
            animator->SetBool(PlayerAnimationConstants::IsRising, !jump.IsGrounded() && jump.Velocity() > 0);
            // The double-jump animation plays at most once per airborne phase.
            if (jump.IsSecondJump() && !_isSecondJumpPlaying) {
                _isSecondJumpPlaying = true;
                animator->SetTrigger(PlayerAnimationConstants::DoubleJump);
            }
        }
        // Ground contact rearms the double-jump animation, whether or not there is an animator.
        if (jump.IsGrounded())
            _isSecondJumpPlaying = false;
        return;
    }
    // A pause with a revive on goes past this return and is held by gravity below.
    if (_isLevelStarted && _isPause && !_isRevive)
        return; // the sleeping body keeps its state
    HoldByGravity();
}

} // namespace Source::Scripts::Main::Services
