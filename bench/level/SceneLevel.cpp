#include "level/SceneLevel.h"

#include <stdexcept>

#include "core/Services.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/ITriggerService.h"
#include "platform/Physics.h"
#include "platform/Texture.h"
#include "platform/headless/HeadlessDevices.h"
#include "platform/headless/ManualClock.h"

namespace Morvane::Bench {

SceneLevel::SceneLevel(const std::string& levelId)
    : _engine(platform::headless::Devices(), std::make_shared<platform::ResourceStore>(MORVANE_CONTENT_DIR))
{
    _engine.Resources().SetSpriteDecoder(&platform::DecodeSpriteFile);
    _run = std::make_unique<Tests::LevelRun>(_engine, _data.Path(), std::make_shared<platform::headless::ManualClock>());
    _run->Start();
    _run->OpenLevel(Tests::LevelRun::HandOver(levelId));
    // Built, and its backdrops decoded off the main thread, before the first timed frame.
    for (int frame = 0; frame < 1200 && !(_run->Boot() && _run->Boot()->IsReadyToRun()); ++frame)
        Frame();
    if (!_run->Player())
        throw std::runtime_error("the level scene of " + levelId + " was not built");
    for (int frame = 0; frame < 60; ++frame)
        Frame();

    auto& services = Source::Scripts::Infrastructure::Services::Container();
    using namespace Source::Scripts::Main;
    _bonusStarted = services.Single<Bonuses::IBonusService>()->BonusActivated().Subscribe([this](const auto&) { ++_bonusesStarted; });
    const auto endLevel = services.Single<Services::IEndLevelService>();
    _attemptSpent = endLevel->AttemptSpent().Subscribe([this](std::int32_t) { ++_attemptsSpent; });
    _levelEnded = endLevel->LevelEnded().Subscribe([this](Levels::LevelResult) { _ended = true; });
    _triggerEntered = services.Single<Services::ITriggerService>()->TriggerEntered().Subscribe([this](platform::Collider2D&) { ++_triggersTouched; });
}

SceneLevel::~SceneLevel() = default;

platform::Vector2 SceneLevel::CharacterVelocity() const
{
    return _run->Player()->Owner().GetComponent<platform::Rigidbody2D>()->Velocity();
}

platform::Vector2 SceneLevel::CharacterPosition() const { return _run->Player()->Owner().Position().XY(); }

} // namespace Morvane::Bench
