#pragma once

#include <cstdint>

#include "core/IService.h"
#include "platform/Event.h"

namespace Source::Scripts::Main::Services {

// The player's coins while the game runs. Every change is announced with the new balance.
class IBalanceService : public virtual Infrastructure::IService {
public:
    virtual platform::Event<std::int32_t>& BalanceChanged() = 0;
    virtual std::int32_t Balance() const = 0;
    // Any amount, zero and negative ones included; the balance stops at the 32-bit limits.
    virtual void Add(std::int32_t amount) = 0;
};

} // namespace Source::Scripts::Main::Services
