#include "gameplay/Services/HealthService.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Log.h"

namespace Source::Scripts::Services {

HealthService::HealthService(std::shared_ptr<IRuntimeCacheService> runtimeCacheService, std::shared_ptr<const platform::IClock> clock)
    : _runtimeCacheService(std::move(runtimeCacheService)), _clock(std::move(clock))
{
    const auto& progress = _runtimeCacheService->PlayerProgress();
    _currentHealth = progress->Lives.value_or(MaxHealth);
    // Compared as UTC instants, whatever kind the record was read with.
    if (progress->LastLifeSpentAt)
        _lastSpendTime = progress->LastLifeSpentAt->ToUniversalTime();
}

bool HealthService::IsDevelopment() const { return _runtimeCacheService->GameMode() == GameMode::Development; }

float HealthService::HealthFill() const { return static_cast<float>(_currentHealth) / static_cast<float>(MaxHealth); }

bool HealthService::HasHealth() const { return IsDevelopment() || _currentHealth > 0; }

std::int32_t HealthService::CurrentHealth() const { return IsDevelopment() ? MaxHealth : _currentHealth; }

platform::TimeSpan HealthService::TimeToRecoverLife() const
{
    if (!_lastSpendTime)
        return {};
    return (*_lastSpendTime + _recoveryPeriod) - _clock->UtcNow();
}

bool HealthService::TrySpend(std::int32_t amount)
{
    if (amount < 0)
        throw std::invalid_argument("Can't add lives by 'Spend' method");
    if (amount == 0) {
        platform::Log::Warning("Spending 0 lives");
        return true;
    }
    if (_currentHealth < 0)
        return true;
    if (_currentHealth < amount)
        return false;
    _currentHealth -= amount;
    // Handlers still see the previous spend time.
    _healthChanged.Raise();
    _lastSpendTime = _clock->UtcNow();
    return true;
}

void HealthService::Add(std::int32_t amount)
{
    if (amount < 0)
        throw std::invalid_argument("Can't spend lives by 'Add' method");
    if (amount == 0)
        return;
    // Summed in 64 bits: a record may hold any count, and a wrapped sum would lock the player out.
    _currentHealth = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{_currentHealth} + amount, MaxHealth));
    _healthChanged.Raise();
}

void HealthService::Run()
{
    if (!_lastSpendTime)
        return;
    const platform::TimeSpan elapsed = _clock->UtcNow() - *_lastSpendTime;
    // The quotient is taken in double precision, then narrowed to a float before the floor.
    const double periods = elapsed.TotalSeconds() / _recoveryPeriod.TotalSeconds();
    const auto recovered = static_cast<std::int32_t>(std::floor(static_cast<float>(periods)));
    if (recovered > 0)
        Add(recovered);
}

} // namespace Source::Scripts::Services
