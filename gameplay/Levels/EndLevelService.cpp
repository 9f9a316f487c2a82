/*
 * Keeps the count of attempts and decides, once, how a level ends. The start event opens the
 * subscription to the character's contacts; an obstacle then takes an attempt, and the last one
 * leads to LoseLevel. Wins come from outside through WinLevel, and Dispose turns leaving a running
 * level into a loss. Both endings share _isLevelEnded, so whichever comes first is the only one
 * announced.
 */
#include "gameplay/Levels/EndLevelService.h"

#include "core/Levels/LevelConstants.h"
#include "gameplay/Levels/Obstacle.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Services {
namespace {

constexpr double WinJingleSeconds = 2.0;

// The services are taken by value: the coroutine keeps its own shared pointers across the wait,
// where references could dangle.
platform::Routine WinJingle(std::shared_ptr<Scripts::Services::IMusicService> music, std::shared_ptr<Scripts::Services::ISoundService> sound)
{
    music->PauseMusic();
    sound->PlaySound(Configs::SoundType::LevelWin, false);
    co_await platform::WaitForSeconds{WinJingleSeconds};
    music->ResumeMusic();
}

} // namespace

EndLevelService::EndLevelService(Parameters parameters) : _parameters(std::move(parameters)), _attempts(_parameters.Attempts)
{
    _levelStarted = _parameters.StartLevelService->LevelStarted().Subscribe([this] {
        // The start is needed once, so its subscription is dropped before the contacts are hooked
        // up.
        _levelStarted.Reset();
        _triggerEntered = _parameters.TriggerService->TriggerEntered().Subscribe([this](platform::Collider2D& other) { OnContact(other); });
        _isLevelStarted = true;
    });
}

float EndLevelService::AttemptsFill() const
{
    // With 4 attempts per level and 1 left this gives 0.25. The casts keep the division from being
    // an integer one, which would give 0.
    return static_cast<float>(_attempts) / static_cast<float>(Levels::LevelConstants::AttemptsPerLevel);
}

void EndLevelService::OnContact(platform::Collider2D& other)
{
    // While a revive is on, obstacles cost nothing.
    if (_isRevive || _isLevelEnded || !_isLevelStarted || !other.Owner().GetComponent<Obstacle>())
        return;
    // From 2 attempts, the first hit raises AttemptSpent with 1 and returns; the second raises it
    // with 0 and falls through to the loss.
    if (_attempts > 0) {
        --_attempts;
        if (_parameters.SoundService)
            _parameters.SoundService->PlaySound(Configs::SoundType::Hit, false);
        _attemptSpent.Raise(_attempts);
        if (_attempts > 0)
            return; // the revive sequence takes over
    }
    LoseLevel();
}

void EndLevelService::LoseLevel()
{
    if (!_isLevelStarted || _isLevelEnded)
        return;
    // Ended before anyone hears of it: a handler that leaves the scene disposes this service,
    // and that must not end the level a second time.
    _isLevelEnded = true;
    _triggerEntered.Reset();
    // The level is lost whatever the outcome of the spend.
    _parameters.HealthService->TrySpend(1);
    if (_parameters.SoundService)
        _parameters.SoundService->PlaySound(Configs::SoundType::LevelLose, false);
    _levelEnded.Raise(Levels::LevelResult::Lose);
}

void EndLevelService::WinLevel()
{
    if (!_isLevelStarted || _isLevelEnded)
        return;
    // Ended first, for the same reason as a loss.
    _isLevelEnded = true;
    _triggerEntered.Reset();
    // Stored before LevelEnded is raised, so a handler reading the cache already finds this level.
    _parameters.RuntimeCacheService->SetLastOpenedLevelId(_parameters.RuntimeCacheService->CurrentLevelId());
    _levelEnded.Raise(Levels::LevelResult::Win);
    _parameters.CoroutineRunner->StartCoroutine(WinJingle(_parameters.MusicService, _parameters.SoundService));
}

void EndLevelService::Dispose()
{
    if (_isLevelEnded)
        return;
    // Set before the loss is raised, so that handlers of LevelEnded can tell leaving from losing.
    // If the level never started, LoseLevel returns at once and no health is spent.
    _isForceQuit = true;
    LoseLevel();
}

} // namespace Source::Scripts::Main::Services
