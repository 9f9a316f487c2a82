#pragma once

#include <cstdint>

#include "core/IService.h"

namespace Source::Scripts::Main::Services {

// Counts the coins the character touches in one play and pays them into the balance.
class ICoinsCollectService : public virtual Infrastructure::IService {
public:
    // Coins counted in this play, at most the coins of the level's map.
    virtual std::int32_t CollectedCoinsAmount() const = 0;
    // Pays the amount in full and counts it, up to the map's coins.
    virtual void CollectCoins(std::int32_t amount) = 0;
};

} // namespace Source::Scripts::Main::Services
