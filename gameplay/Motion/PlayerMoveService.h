/*
 * Declares the step that applies the character's motion, with the speeds coming from the two
 * motion services in Parameters. Run chooses its action from three flags: level started, paused
 * and revive. The level's events set the first, and callers set the other two through Pause,
 * Resume and SetRevive.
 */
#pragma once

#include <memory>

#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Motion/IHorizontalMoveService.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Motion/IPlayerMoveService.h"
#include "gameplay/Motion/SmoothFollow.h"
#include "gameplay/Player/Player.h"
#include "gameplay/Services/IPauseable.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main::Services {

// Hands the run and jump speeds to the character's rigid body each frame and keeps its
// grounded and double-jump animation in step.
class PlayerMoveService final : public IPlayerMoveService, public IPauseable {
public:
    struct Parameters {
        std::shared_ptr<IHorizontalMoveService> HorizontalMoveService;
        std::shared_ptr<IJumpService> JumpService;
        std::shared_ptr<IStartLevelService> StartLevelService;
        std::shared_ptr<IEndLevelService> EndLevelService;
        // The player, the body and the camera are held by handle and looked up at each use, so any
        // of them may be gone.
        platform::Handle<Player::Player> Player;
        platform::Handle<platform::Rigidbody2D> PlayerRigidbody;
        platform::Handle<Other::SmoothFollow> SmoothFollow;
        // Where gravity is read.
        const platform::PhysicsWorld* Physics;
    };

    explicit PlayerMoveService(Parameters parameters);

    void Run() override;
    // Makes a difference only while a started level is paused; in other states Run acts the same
    // either way.
    void SetRevive(bool isRevive) override { _isRevive = isRevive; }
    void Pause() override;
    void Resume() override;

private:
    void HoldByGravity();
    // Null when the player is gone, so callers check the result.
    platform::Animator* CurrentAnimator() const;

    Parameters _parameters;
    bool _isLevelStarted = false;
    bool _isPause = false;
    // Needed because IsSecondJump stays true over many frames, and each would fire the trigger
    // again.
    bool _isSecondJumpPlaying = false;
    bool _isRevive = false;
    platform::Subscription _levelStarted;
    platform::Subscription _levelEnded;
    platform::Subscription _attemptSpent;
};

} // namespace Source::Scripts::Main::Services
