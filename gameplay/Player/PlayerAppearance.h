#pragma once

#include <memory>

#include "gameplay/Bonuses/IBonus.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Event.h"

namespace Source::Scripts::Main::Services {
class IEndLevelService;
}
namespace Source::Scripts::Main::Bonuses {
class IBonusService;
}

namespace Source::Scripts::Main::Player {

// Shows the character's default, double-jump or magnet look, each an animator on a child
// object of its own, for the newest active bonus.
class PlayerAppearance : public platform::Component {
public:
    PlayerAppearance(platform::Animator* defaultAppearance, platform::Animator* doubleJumpAppearance, platform::Animator* magnetAppearance)
        : _defaultAppearance(defaultAppearance), _doubleJumpAppearance(doubleJumpAppearance), _magnetAppearance(magnetAppearance)
    {
    }

    platform::Event<platform::Animator&>& AnimatorChanged() { return _animatorChanged; }
    // The double-jump look if shown, else the magnet look if shown, else the default.
    platform::Animator* GetCurrentAnimator() const;
    // Shows the look of the bonus (the default for none). Every call raises AnimatorChanged.
    void ShowAppearance(const std::shared_ptr<Bonuses::IBonus>& bonus);

protected:
    void OnFirstFrame() override;
    void OnDeactivate() override;

private:
    platform::Animator* _defaultAppearance;
    platform::Animator* _doubleJumpAppearance;
    platform::Animator* _magnetAppearance;
    std::shared_ptr<Services::IEndLevelService> _endLevelService;
    std::shared_ptr<Bonuses::IBonusService> _bonusService;
    platform::Event<platform::Animator&> _animatorChanged;
    platform::Subscription _bonusActivated;
    platform::Subscription _bonusDeactivated;
    platform::Subscription _levelEnded;
};

} // namespace Source::Scripts::Main::Player
