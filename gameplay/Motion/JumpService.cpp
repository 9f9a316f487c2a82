/*
 * Computes the character's vertical speed without moving the body itself. Jump requests and
 * bonuses change the jump count and the speed as their events arrive, while Run probes the ground
 * and then either settles the character or adds gravity. The events are listened to only between
 * the level's start and its end; Run works outside that span too and is held back only by a pause.
 */
#include "gameplay/Motion/JumpService.h"

#include <cmath>

#include "core/Levels/LevelConstants.h"
#include "gameplay/Bonuses/DoubleJumpBonus.h"
#include "gameplay/Levels/MissingTuningError.h"

namespace Source::Scripts::Main::Services {

JumpService::JumpService(Parameters parameters) : _parameters(std::move(parameters))
{
    // The record itself comes first, because the next check reads a field of it.
    Levels::MissingTuningError::ThrowIfMissing(_parameters.PlayerData, "PlayerData");
    // Read on every jump while a double jump is active.
    Levels::MissingTuningError::ThrowIfMissing(_parameters.PlayerData->DoubleJumpBonusConfig, "DoubleJumpBonusConfig");
    _levelStarted = _parameters.StartLevelService->LevelStarted().Subscribe([this] {
        _jumpPerformed = _parameters.InputService->JumpPerformed().Subscribe([this] {
            if (_isLevelPlaying)
                Jump();
        });
        _bonusActivated = _parameters.BonusService->BonusActivated().Subscribe([this](const std::shared_ptr<Bonuses::IBonus>& bonus) {
            if (!std::dynamic_pointer_cast<Bonuses::DoubleJumpBonus>(bonus))
                return;
            // A fresh set of jumps in the air; a rise in progress stops.
            _jumpsCount = 0;
            _isDoubleJumpActive = true;
            _velocity = _parameters.PlayerData->MinVelocity;
        });
        _bonusDeactivated = _parameters.BonusService->BonusDeactivated().Subscribe([this](const std::shared_ptr<Bonuses::IBonus>& bonus) {
            if (std::dynamic_pointer_cast<Bonuses::DoubleJumpBonus>(bonus))
                _isDoubleJumpActive = false;
        });
        _isLevelPlaying = true;
    });
    _levelEnded = _parameters.EndLevelService->LevelEnded().Subscribe([this](Levels::LevelResult) {
        _isLevelPlaying = false;
        _jumpPerformed.Reset();
        _bonusActivated.Reset();
        _bonusDeactivated.Reset();
    });
}

float JumpService::Gravity() const { return _parameters.Engine->Physics().Gravity2D().y; }

void JumpService::Jump()
{
    // The count rises before the limit is checked. With a limit of 2, a third request leaves the
    // speed alone but brings the count to 3, which is enough for Run to report a second jump.
    const std::int32_t before = _jumpsCount;
    _jumpsCount = before + 1;
    const auto& data = *_parameters.PlayerData;
    const std::int32_t allowance = _isDoubleJumpActive ? data.DoubleJumpBonusConfig->MaxJumpsCount : data.MaxJumpsCount;
    if (_jumpsCount > allowance)
        return; // refused, but still counted
    // Only the first jump since the count was cleared uses JumpHeight. For the speed below, a
    // height of 2 under gravity -9 gives the root of 36, so 6; the absolute value is needed
    // because the product is negative.
    const float height = before == 0 ? data.JumpHeight : data.DoubleJumpHeight;
    // The take-off speed that reaches the height under gravity.
    _velocity = std::sqrt(std::fabs(height * Gravity() * 2));
    _parameters.SoundService->PlaySound(before == 0 ? Configs::SoundType::Jump : Configs::SoundType::DoubleJump, false);
}

void JumpService::ResetJump()
{
    _jumpsCount = 0;
    _velocity = _parameters.PlayerData->MinVelocity;
}

void JumpService::Run()
{
    if (_isPause)
        return;
    ApplyGravity();
    // Comes after ApplyGravity, so a landing in this same call has already cleared the count.
    _isSecondJump = _jumpsCount > 2;
}

bool JumpService::ProbeGround() const
{
    const platform::Rigidbody2D* body = _parameters.PlayerRigidBody.Get();
    const platform::CapsuleCollider2D* capsule = _parameters.PlayerCollider.Get();
    // Without a body or a capsule the character counts as airborne.
    if (!body || !capsule)
        return false;
    const auto& data = *_parameters.PlayerData;
    // A small circle resting on the bottom of the capsule, shifted by the offset.
    const platform::Vector2 up{0, 1};
    // With height 2 and radius 0.1 the centre lies 0.9 below the capsule's centre, so the circle's
    // lowest point is level with the capsule's bottom until the offset is added.
    const platform::Vector2 centre = body->Position() + capsule->Offset() + up * (data.GroundCheckRadius - 0.5f * capsule->Height())
        + data.GroudCheckOffset;
    return _parameters.Engine->Physics().OverlapCircle(centre, data.GroundCheckRadius, Levels::LevelConstants::GroundLayer);
}

void JumpService::ApplyGravity()
{
    _isGrounded = ProbeGround();
    const float minVelocity = _parameters.PlayerData->MinVelocity;
    if (_isGrounded) {
        // Only a falling character lands. Just after take-off the circle can still touch the
        // ground, and clearing the count then would give the jump back.
        if (_velocity < 0)
            _jumpsCount = 0;
        // A jump that has just begun keeps its upward speed.
        if (_velocity < minVelocity)
            _velocity = minVelocity;
        return;
    }
    // MinVelocity limits the speed on the ground only; in the air the fall keeps gaining speed.
    _velocity += Gravity() * static_cast<float>(_parameters.Engine->Time().DeltaTime());
}

} // namespace Source::Scripts::Main::Services
