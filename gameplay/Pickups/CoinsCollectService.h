#pragma once

#include <memory>
#include <set>

#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Pickups/Coin.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "gameplay/Player/Player.h"
#include "gameplay/Services/IBalanceService.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/GameTime.h"
#include "platform/ResourceStore.h"

namespace Source::Scripts::Main::Services {

// Listens to the character itself rather than the trigger relay, so coins count from the
// moment the level is built, before the first tap and after the level's end too.
class CoinsCollectService final : public ICoinsCollectService {
public:
    // The store holds the level maps, whose coins cap the count.
    CoinsCollectService(Player::Player& player, std::shared_ptr<IBalanceService> balanceService,
        std::shared_ptr<Scripts::Services::ISoundService> soundService,
        std::shared_ptr<Scripts::Services::IRuntimeCacheService> runtimeCacheService, std::shared_ptr<platform::ResourceStore> store);

    std::int32_t CollectedCoinsAmount() const override { return _collectedCoinsAmount; }
    void CollectCoins(std::int32_t amount) override;

private:
    void OnContact(platform::Collider2D& other);
    Configs::SoundType ChainSound();

    std::shared_ptr<IBalanceService> _balanceService;
    std::shared_ptr<Scripts::Services::ISoundService> _soundService;
    std::shared_ptr<Scripts::Services::IRuntimeCacheService> _runtimeCacheService;
    std::shared_ptr<platform::ResourceStore> _store;
    // The coins counted in this play, by identity: a coin counts once however often touched.
    std::set<std::weak_ptr<const Coin>, std::owner_less<>> _collectedCoins;
    std::int32_t _collectedCoinsAmount = 0;
    // A quick chain of coins rises in pitch: the coins taken within the chain's time of each other.
    const platform::GameTime* _time;
    double _lastCoinAt = -1e9;
    int _chain = 0;
    platform::Subscription _triggerEntered;
};

} // namespace Source::Scripts::Main::Services
