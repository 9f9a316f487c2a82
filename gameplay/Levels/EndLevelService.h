/*
 * Declares the service that ends a level, with its state held as a few flags and two
 * subscriptions. A level goes from waiting to started to ended and never back; _isRevive is a
 * separate switch that suspends contacts in between.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "core/ICoroutineRunner.h"
#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Levels/ITriggerService.h"
#include "gameplay/Services/IHealthService.h"
#include "gameplay/Services/IMusicService.h"
#include "gameplay/Services/ISoundService.h"

namespace Source::Scripts::Main::Services {

class EndLevelService final : public IEndLevelService, public Infrastructure::IDisposable {
public:
    struct Parameters {
        std::shared_ptr<Scripts::Services::IHealthService> HealthService;
        std::shared_ptr<ITriggerService> TriggerService;
        // May be null for the hit and loss sounds, which check it first.
        std::shared_ptr<Scripts::Services::ISoundService> SoundService;
        std::shared_ptr<Scripts::Services::IMusicService> MusicService;
        std::shared_ptr<Infrastructure::ICoroutineRunner> CoroutineRunner;
        std::shared_ptr<Scripts::Services::IRuntimeCacheService> RuntimeCacheService;
        std::shared_ptr<IStartLevelService> StartLevelService;
        // Attempts at the start of the level; AttemptsFill divides by
        // LevelConstants::AttemptsPerLevel, so the two should agree.
        std::int32_t Attempts;
    };

    explicit EndLevelService(Parameters parameters);

    platform::Event<Levels::LevelResult>& LevelEnded() override { return _levelEnded; }
    platform::Event<std::int32_t>& AttemptSpent() override { return _attemptSpent; }
    void WinLevel() override;
    void LoseLevel() override;
    float AttemptsFill() const override;
    bool IsForceQuit() const override { return _isForceQuit; }
    void SetRevive(bool isRevive) override { _isRevive = isRevive; }
    // Leaving a level that runs is a loss.
    void Dispose() override;

private:
    void OnContact(platform::Collider2D& other);

    // Must stay declared before _attempts, which is initialised from it after the constructor's
    // argument has been moved away.
    Parameters _parameters;
    std::int32_t _attempts;
    bool _isLevelStarted = false;
    bool _isLevelEnded = false;
    bool _isForceQuit = false;
    bool _isRevive = false;
    platform::Event<Levels::LevelResult> _levelEnded;
    platform::Event<std::int32_t> _attemptSpent;
    // Held only until the level starts.
    platform::Subscription _levelStarted;
    // Held from the start to the end of the level. Declared last, so both subscriptions are
    // destroyed before the state their callbacks use.
    platform::Subscription _triggerEntered;
};

} // namespace Source::Scripts::Main::Services
