/*
 * Declares the service that turns jump requests, gravity and ground contact into one vertical
 * speed, read by others through IJumpService. The event handlers set up by the constructor share
 * the jump count, the speed and the flags with Run. Run has to be called every frame, since the
 * grounded and second-jump answers are as old as its last call.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "core/Configs/PlayerData.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Services/IInputService.h"
#include "gameplay/Services/IPauseable.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main::Services {

class JumpService final : public IJumpService, public IPauseable {
public:
    struct Parameters {
        std::shared_ptr<Scripts::Services::IInputService> InputService;
        std::shared_ptr<Bonuses::IBonusService> BonusService;
        std::shared_ptr<IStartLevelService> StartLevelService;
        std::shared_ptr<IEndLevelService> EndLevelService;
        std::shared_ptr<Configs::PlayerData> PlayerData;
        // The body and the capsule are looked up again at each probe, so either may disappear
        // during play.
        platform::Handle<platform::Rigidbody2D> PlayerRigidBody;
        platform::Handle<platform::CapsuleCollider2D> PlayerCollider;
        std::shared_ptr<Scripts::Services::ISoundService> SoundService;
        // Gravity, the ground probe and the frame time.
        platform::Engine* Engine;
    };

    // Throws MissingTuningError when PlayerData or its DoubleJumpBonusConfig is null.
    explicit JumpService(Parameters parameters);

    float Velocity() const override { return _velocity; }
    bool IsGrounded() const override { return _isGrounded; }
    bool IsSecondJump() const override { return _isSecondJump; }
    void ResetJump() override;
    void Run() override;
    void Pause() override { _isPause = true; }
    void Resume() override { _isPause = false; }
    // Checks neither the pause nor whether the level is playing; the input handler checks the
    // latter before calling.
    void Jump();

    std::int32_t JumpsCount() const { return _jumpsCount; }

private:
    float Gravity() const;
    bool ProbeGround() const;
    void ApplyGravity();

    Parameters _parameters;
    // Requests since the count was last cleared, refused ones included, so it can exceed the
    // allowance.
    std::int32_t _jumpsCount = 0;
    float _velocity = 0;
    bool _isDoubleJumpActive = false;
    bool _isGrounded = false;
    bool _isPause = false;
    bool _isSecondJump = false;
    bool _isLevelPlaying = false;
    // The handlers capture this, so the subscriptions are kept as members and end with the
    // service.
    platform::Subscription _levelStarted;
    platform::Subscription _levelEnded;
    // This one and the two bonus subscriptions are made at the level's start and dropped at its
    // end.
    platform::Subscription _jumpPerformed;
    platform::Subscription _bonusActivated;
    platform::Subscription _bonusDeactivated;
};

} // namespace Source::Scripts::Main::Services
