/*
 * Turns the character's trigger contacts into counted coins, balance payments and sounds. A
 * contact is dropped unless its owner carries a coin not seen before; the rest goes through
 * CollectCoins, which can also be called directly with any amount. The payment and the count part
 * ways there: the balance gets the whole amount, while the count is capped.
 */
#include "gameplay/Pickups/CoinsCollectService.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "core/Levels/LevelsExtensions.h"
#include "gameplay/Levels/LevelMapLoader.h"
#include "gameplay/Other/HandleOf.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Services {

CoinsCollectService::CoinsCollectService(Player::Player& player, std::shared_ptr<IBalanceService> balanceService,
    std::shared_ptr<Scripts::Services::ISoundService> soundService,
    std::shared_ptr<Scripts::Services::IRuntimeCacheService> runtimeCacheService, std::shared_ptr<platform::ResourceStore> store)
    : _balanceService(std::move(balanceService))
    , _soundService(std::move(soundService))
    , _runtimeCacheService(std::move(runtimeCacheService))
    , _store(std::move(store))
    , _time(&player.GetEngine().Time())
{
    _triggerEntered = player.TriggerEntered().Subscribe([this](platform::Collider2D& other) { OnContact(other); });
}

void CoinsCollectService::OnContact(platform::Collider2D& other)
{
    const Coin* coin = other.Owner().GetComponent<Coin>();
    if (!coin)
        return;
    // Weak references ordered by owner keep a coin's identity even after it is gone, without
    // keeping the coin alive.
    const std::weak_ptr<const Coin> counted = Other::HandleOf(*coin).Weak();
    if (!_collectedCoins.insert(counted).second)
        return;
    CollectCoins(1);
}

void CoinsCollectService::CollectCoins(std::int32_t amount)
{
    const auto level = Levels::LevelsExtensions::GetLeveById(_runtimeCacheService->CurrentLevelId());
    _balanceService->Add(amount);
    // Counted in 64 bits and kept within 32, so a developer's huge amount cannot wrap around.
    std::int64_t collected = std::int64_t{_collectedCoinsAmount} + amount;
    // With 8 counted, 5 more and 10 on the map, the count stops at 10 though the balance got 5.
    // Without a level or a known coin count only the 32-bit limits apply.
    if (level)
        if (const auto coins = Levels::LevelMapLoader::CoinsOnMap(*_store, level->Map))
            collected = std::min<std::int64_t>(collected, *coins);
    collected = std::clamp<std::int64_t>(collected, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    _collectedCoinsAmount = static_cast<std::int32_t>(collected);
    _soundService->PlaySound(ChainSound(), false);
}

Configs::SoundType CoinsCollectService::ChainSound()
{
    constexpr double ChainSeconds = 0.5;
    constexpr Configs::SoundType Steps[] = {Configs::SoundType::CollectCoin, Configs::SoundType::CollectCoinChain2,
        Configs::SoundType::CollectCoinChain3, Configs::SoundType::CollectCoinChain4, Configs::SoundType::CollectCoinChain5};
    const double now = _time->Time();
    // The gap is measured from the previous coin, not from the chain's start: coins at 10.0, 10.4
    // and 10.8 play steps 1, 2 and 3, and one at 11.5 starts again at 1. From the fifth coin on
    // the last step repeats.
    _chain = now - _lastCoinAt <= ChainSeconds ? std::min<int>(_chain + 1, std::size(Steps)) : 1;
    _lastCoinAt = now;
    return Steps[_chain - 1];
}

} // namespace Source::Scripts::Main::Services
