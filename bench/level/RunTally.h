#pragma once

#include "platform/Event.h"

namespace Morvane::Bench {

// What a level's run did, counted from its services' events, to tell a run that went as
// scripted from one that did not.
class RunTally {
public:
    // Counts from now on, on the level services the container holds.
    RunTally();
    RunTally(const RunTally&) = delete;
    RunTally& operator=(const RunTally&) = delete;

    int BonusesStarted() const { return _bonusesStarted; }
    int AttemptsSpent() const { return _attemptsSpent; }
    int TriggersTouched() const { return _triggersTouched; }
    bool Ended() const { return _ended; }

private:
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
