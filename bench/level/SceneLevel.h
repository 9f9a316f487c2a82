#pragma once

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/LevelRun.h"
#include "support/TempFolder.h"

namespace Morvane::Bench {

// A content level in the level scene exactly as the game assembles it: the game's own layout
// and boot object (every level service, the sprites and their animation, the HUD, the scrolling
// backdrop with its pictures decoded, the coins), the sound on the headless card, real Box2D,
// headless. Built as a scene switch builds it, next to the start-up scene.
class SceneLevel {
public:
    explicit SceneLevel(const std::string& levelId);
    ~SceneLevel();
    SceneLevel(const SceneLevel&) = delete;
    SceneLevel& operator=(const SceneLevel&) = delete;

    // The tap that starts the run, or a jump.
    void Tap() { _backend.Tap({960, 600}); }
    void Frame() { _engine.Frame(1.0 / 60.0); }

    // The character body's velocity as the next physics step will take it.
    platform::Vector2 CharacterVelocity() const;
    platform::Vector2 CharacterPosition() const;
    int BonusesStarted() const { return _bonusesStarted; }
    int AttemptsSpent() const { return _attemptsSpent; }
    int TriggersTouched() const { return _triggersTouched; }
    bool Ended() const { return _ended; }

private:
    Tests::TempFolder _data;
    platform::Engine _engine;
    platform::headless::HeadlessBackend _backend{_engine};
    std::unique_ptr<Tests::LevelRun> _run;
    platform::Subscription _bonusStarted;
    platform::Subscription _attemptSpent;
    platform::Subscription _triggerEntered;
    platform::Subscription _levelEnded;
    int _bonusesStarted = 0;
    int _attemptsSpent = 0;
    int _triggersTouched = 0;
    bool _ended = false;
};

} // namespace Morvane::Bench
