#pragma once

#include <cstdint>

#include "core/IService.h"
#include "platform/Event.h"
#include "platform/TimeSpan.h"

namespace Source::Scripts::Services {

// The player's lives: at most 3, one spent per lost level, all back one hour after the last
// one was spent. Stepped once per frame for the recovery.
class IHealthService : public virtual Infrastructure::IRunnableService {
public:
    static constexpr std::int32_t MaxHealth = 3;

    // Raised by Add (any positive amount, even when capped) and by a spend that took lives.
    virtual platform::Event<>& HealthChanged() = 0;
    // Current lives / 3, whatever the game mode.
    virtual float HealthFill() const = 0;
    // Lives above 0, or always in development mode.
    virtual bool HasHealth() const = 0;
    // 3 in development mode, else the current lives.
    virtual std::int32_t CurrentHealth() const = 0;
    // Last spend time + one hour - now; zero with no spend time; negative once passed.
    virtual platform::TimeSpan TimeToRecoverLife() const = 0;
    // A negative amount is a programming error. False, changing nothing, when the lives do
    // not cover the amount.
    virtual bool TrySpend(std::int32_t amount) = 0;
    // A negative amount is a programming error.
    virtual void Add(std::int32_t amount) = 0;
};

} // namespace Source::Scripts::Services
