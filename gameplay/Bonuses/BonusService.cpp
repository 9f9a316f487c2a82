/*
 * Runs the life of a bonus from touch to expiry. OnTrigger passes a touch to CountPickUp, which
 * starts a bonus once enough pick-ups of its kind are counted; Run counts its time down and
 * RemoveAt takes it away. Touches are heard only between the level's start and its end, and
 * listeners follow each change through the two events.
 */
#include "gameplay/Bonuses/BonusService.h"

#include "gameplay/Bonuses/DoubleJumpBonus.h"
#include "gameplay/Bonuses/MagnetBonus.h"
#include "gameplay/Levels/MissingTuningError.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Bonuses {

BonusService::BonusService(Parameters parameters)
    : _parameters(std::move(parameters)), _pickUps{{typeid(DoubleJumpBonus), 0}, {typeid(MagnetBonus), 0}}
{
    Levels::MissingTuningError::ThrowIfMissing(_parameters.DoubleJumpBonusConfig, "DoubleJumpBonusConfig");
    Levels::MissingTuningError::ThrowIfMissing(_parameters.MagnetBonusConfig, "MagnetBonusConfig");
    // Dropping its own subscription makes this handler act on the first level start only.
    _levelStarted = _parameters.StartLevelService->LevelStarted().Subscribe([this] {
        _levelStarted.Reset();
        _triggerEntered = _parameters.TriggerService->TriggerEntered().Subscribe([this](platform::Collider2D& other) { OnTrigger(other); });
        _isActive = true;
    });
    _levelEnded = _parameters.EndLevelService->LevelEnded().Subscribe([this](Levels::LevelResult) {
        _levelEnded.Reset();
        _triggerEntered.Reset();
        // Removal raises the deactivated event for each bonus still running, so listeners undo its
        // effect.
        ResetBonuses();
        _isActive = false;
    });
}

void BonusService::OnTrigger(platform::Collider2D& other)
{
    if (_isPause)
        return;
    if (other.Owner().GetComponent<DoubleJumpBonusView>())
        CountPickUp<DoubleJumpBonus>(_parameters.DoubleJumpBonusConfig->RequiredAmonunt, _parameters.DoubleJumpBonusConfig->Duration);
    else if (other.Owner().GetComponent<MagnetBonusView>())
        CountPickUp<MagnetBonus>(_parameters.MagnetBonusConfig->RequiredAmonunt, _parameters.MagnetBonusConfig->Duration);
}

template <class Bonus>
void BonusService::CountPickUp(std::int32_t requiredAmount, float duration)
{
    // With three required, touches one and two only count; the third starts the bonus and brings
    // the count back to 0.
    std::int32_t& count = _pickUps[typeid(Bonus)];
    ++count;
    if (count < requiredAmount)
        return;
    auto bonus = std::make_shared<Bonus>();
    // Stored with its timer before the event is raised, so a listener that asks for LastBonus gets
    // this one.
    _activeBonuses.push_back(bonus);
    _timers.push_back(duration);
    _bonusActivated.Raise(bonus);
    count -= requiredAmount;
    if constexpr (std::is_same_v<Bonus, MagnetBonus>)
        _parameters.SoundService->PlaySound(Configs::SoundType::MagnetBonus, true);
}

void BonusService::Run()
{
    if (!_isActive || _isPause)
        return;
    const auto delta = static_cast<float>(_parameters.Time->DeltaTime());
    // Runs backwards because RemoveAt shifts the later entries down; those still to be visited
    // keep their index. A duration of 1 at a delta of 0.25 ends on the fourth frame.
    for (std::size_t i = _timers.size(); i-- > 0;) {
        _timers[i] -= delta;
        if (_timers[i] <= 0)
            RemoveAt(i);
    }
}

void BonusService::RemoveAt(std::size_t index)
{
    // This copy keeps the bonus alive for the listeners after its entry is erased.
    std::shared_ptr<IBonus> bonus = _activeBonuses[index];
    _timers.erase(_timers.begin() + static_cast<std::ptrdiff_t>(index));
    _activeBonuses.erase(_activeBonuses.begin() + static_cast<std::ptrdiff_t>(index));
    _bonusDeactivated.Raise(bonus);
    if (std::dynamic_pointer_cast<MagnetBonus>(bonus))
        _parameters.SoundService->StopSound(Configs::SoundType::MagnetBonus);
}

void BonusService::ResetBonuses()
{
    while (!_activeBonuses.empty())
        RemoveAt(0);
}

} // namespace Source::Scripts::Main::Bonuses
