/*
 * Keeps one of three child looks active to match the current bonus. Bonus events lead to
 * ShowAppearance, which switches the children and then announces the chosen animator to its
 * listeners. The active flags of the children are the only record of the choice, and
 * GetCurrentAnimator reads it back from them.
 */
#include "gameplay/Player/PlayerAppearance.h"

#include <stdexcept>

#include "core/Services.h"
#include "core/TypeName.h"
#include "gameplay/Bonuses/DoubleJumpBonus.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Bonuses/MagnetBonus.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Player {

void PlayerAppearance::OnFirstFrame()
{
    auto& services = Infrastructure::Services::Container();
    _endLevelService = services.Single<Services::IEndLevelService>();
    _bonusService = services.Single<Bonuses::IBonusService>();
    _bonusActivated = _bonusService->BonusActivated().Subscribe([this](const std::shared_ptr<Bonuses::IBonus>& bonus) { ShowAppearance(bonus); });
    // The bonus that ended is ignored: the look follows whatever LastBonus returns now, and null
    // brings the default.
    _bonusDeactivated = _bonusService->BonusDeactivated().Subscribe(
        [this](const std::shared_ptr<Bonuses::IBonus>&) { ShowAppearance(_bonusService->LastBonus()); });
    // From the level's end the look stays fixed. A later swap would show an animator that never
    // received the Win or Death trigger.
    _levelEnded = _endLevelService->LevelEnded().Subscribe([this](Levels::LevelResult) {
        _bonusActivated.Reset();
        _bonusDeactivated.Reset();
    });
}

void PlayerAppearance::OnDeactivate()
{
    _bonusActivated.Reset();
    _bonusDeactivated.Reset();
    _levelEnded.Reset();
}

platform::Animator* PlayerAppearance::GetCurrentAnimator() const
{
    if (_doubleJumpAppearance && _doubleJumpAppearance->Owner().IsActiveSelf())
        return _doubleJumpAppearance;
    if (_magnetAppearance && _magnetAppearance->Owner().IsActiveSelf())
        return _magnetAppearance;
    return _defaultAppearance;
}

void PlayerAppearance::ShowAppearance(const std::shared_ptr<Bonuses::IBonus>& bonus)
{
    // With any look missing, nothing is switched and no event is raised.
    if (!_defaultAppearance || !_doubleJumpAppearance || !_magnetAppearance)
        return;
    platform::Animator* chosen = nullptr;
    if (!bonus)
        chosen = _defaultAppearance;
    else if (std::dynamic_pointer_cast<Bonuses::DoubleJumpBonus>(bonus))
        chosen = _doubleJumpAppearance;
    else if (std::dynamic_pointer_cast<Bonuses::MagnetBonus>(bonus))
        chosen = _magnetAppearance;
    else {
        // Through a reference, typeid names the concrete bonus class. The throw comes before any
        // look is hidden, so the old one stays.
        const Bonuses::IBonus& unknown = *bonus;
        throw std::invalid_argument("Player appearance for bonus " + QualifiedTypeName(typeid(unknown)) + " was not presented");
    }
    // All are hidden first, so exactly one is active when the event is raised.
    for (platform::Animator* appearance : {_defaultAppearance, _doubleJumpAppearance, _magnetAppearance})
        appearance->Owner().SetActive(false);
    chosen->Owner().SetActive(true);
    _animatorChanged.Raise(*chosen);
}

} // namespace Source::Scripts::Main::Player
