#pragma once

#include "platform/Animator.h"

namespace Source::Scripts::Main::Player {

// The character's animator parameters, by id.
struct PlayerAnimationConstants {
    static inline const int IsRunning = platform::Animator::StringToHash("IsRunning");
    static inline const int IsGrounded = platform::Animator::StringToHash("IsGrounded");
    // Airborne and still going up: the rising frames, then the falling ones.
    static inline const int IsRising = platform::Animator::StringToHash("IsRising");
    static inline const int IsRevive = platform::Animator::StringToHash("IsRevive");
    static inline const int Win = platform::Animator::StringToHash("Win");
    static inline const int Death = platform::Animator::StringToHash("Death");
    static inline const int DoubleJump = platform::Animator::StringToHash("DoubleJump");
    static inline const int IsLoading = platform::Animator::StringToHash("IsLoading");
};

} // namespace Source::Scripts::Main::Player
