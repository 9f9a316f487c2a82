#pragma once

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
    void Add(std::int32_t amount) override
    {
        _balance += amount;
        _balanceChanged.Raise(_balance);
    }

private:
    std::shared_ptr<Scripts::Services::IRuntimeCacheService> _runtimeCacheService;
    std::int32_t _balance;
    platform::Event<std::int32_t> _balanceChanged;
};

} // namespace Source::Scripts::Main::Services
