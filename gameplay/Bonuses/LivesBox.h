#pragma once

#include <cstdint>
#include <string>

#include "platform/Animator.h"
#include "platform/Handle.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main::Bonuses {

// A box of lives in a level map, paid once and remembered by its id in the level's progress.
// It opens when anything touches it; the bonus box service pays, its removal behaviour hides it.
class LivesBox : public platform::Component {
public:
    static constexpr std::int32_t DefaultLivesAmount = 1;
    static inline const int OpenAnimationTrigger = platform::Animator::StringToHash("Open");

    LivesBox(std::string id, std::int32_t livesAmount, platform::Animator* animator);

    // Identifies the box within its level's progress.
    std::string Id;
    std::int32_t LivesAmount;

protected:
    void OnTriggerEnter(platform::Collider2D& other) override;

private:
    platform::Handle<platform::Animator> _animator;
};

} // namespace Source::Scripts::Main::Bonuses
