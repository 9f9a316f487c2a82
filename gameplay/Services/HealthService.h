#pragma once

#include <memory>
#include <optional>

#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Services/IHealthService.h"
#include "platform/devices/IClock.h"
#include "platform/DateTime.h"

namespace Source::Scripts::Services {

class HealthService final : public IHealthService {
public:
    // Lives and the last spend time come from the cache's progress record; the clock is the
    // UTC clock the recovery counts on.
    HealthService(std::shared_ptr<IRuntimeCacheService> runtimeCacheService, std::shared_ptr<const platform::IClock> clock);

    platform::Event<>& HealthChanged() override { return _healthChanged; }
    float HealthFill() const override;
    bool HasHealth() const override;
    std::int32_t CurrentHealth() const override;
    platform::TimeSpan TimeToRecoverLife() const override;
    bool TrySpend(std::int32_t amount) override;
    void Add(std::int32_t amount) override;
    void Run() override;

private:
    bool IsDevelopment() const;

    std::shared_ptr<IRuntimeCacheService> _runtimeCacheService;
    std::shared_ptr<const platform::IClock> _clock;
    const platform::TimeSpan _recoveryPeriod = platform::TimeSpan::FromSeconds(3600);
    std::int32_t _currentHealth;
    std::optional<platform::DateTime> _lastSpendTime;
    platform::Event<> _healthChanged;
};

} // namespace Source::Scripts::Services
