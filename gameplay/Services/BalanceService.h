/*
 * Holds the running coin balance, read once from the player's progress at construction, and
 * announces it after each addition. The progress must therefore exist before this service is
 * built; a missing balance counts as 0.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Services/IBalanceService.h"

namespace Source::Scripts::Main::Services {

class BalanceService final : public IBalanceService {
public:
    explicit BalanceService(std::shared_ptr<Scripts::Services::IRuntimeCacheService> runtimeCacheService)
        : _runtimeCacheService(std::move(runtimeCacheService))
        , _balance(_runtimeCacheService->PlayerProgress()->Balance.value_or(0))
    {
    }

    platform::Event<std::int32_t>& BalanceChanged() override { return _balanceChanged; }
    std::int32_t Balance() const override { return _balance; }
    // The balance saturates at the limits of its 32 bits instead of wrapping around.
    void Add(std::int32_t amount) override
    {
        // Widened before adding: 2147483647 plus 1 stays 2147483647. A negative amount lowers the
        // balance, and the event is raised even when the value did not change.
        const std::int64_t sum = std::int64_t{_balance} + amount;
        _balance = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        _balanceChanged.Raise(_balance);
    }

private:
    // Must stay declared before _balance, whose initializer reads through this member.
    std::shared_ptr<Scripts::Services::IRuntimeCacheService> _runtimeCacheService;
    std::int32_t _balance;
    platform::Event<std::int32_t> _balanceChanged;
};

} // namespace Source::Scripts::Main::Services
