/*
 * Turns the events of three level services into counters and an ended flag. Each handler captures
 * this, so it writes into the very object that subscribed; a copied tally would leave the handlers
 * counting into the old one. The services are looked up once, when the tally is made.
 */
#include "level/RunTally.h"

#include "core/Services.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/ITriggerService.h"
#include "platform/Physics.h"

namespace Morvane::Bench {

RunTally::RunTally()
{
    using namespace Source::Scripts::Main;
    auto& services = Source::Scripts::Infrastructure::Services::Container();
    const auto endLevel = services.Single<Services::IEndLevelService>();
    _bonusStarted = services.Single<Bonuses::IBonusService>()->BonusActivated().Subscribe([this](const auto&) { ++_bonusesStarted; });
    _attemptSpent = endLevel->AttemptSpent().Subscribe([this](std::int32_t) { ++_attemptsSpent; });
    _triggerEntered = services.Single<Services::ITriggerService>()->TriggerEntered().Subscribe([this](platform::Collider2D&) { ++_triggersTouched; });
    _levelEnded = endLevel->LevelEnded().Subscribe([this](Levels::LevelResult) { _ended = true; });
}

} // namespace Morvane::Bench
