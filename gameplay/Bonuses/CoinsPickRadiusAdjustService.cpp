/*
 * Spreads the magnets' pick radius over the coins lazily. The constructor sorts the coins by x;
 * magnet events then change the radius through SetRadius, and AdjustNearCoins, called there and
 * from each Run, hands it to the coins around the player. Each entry remembers the radius it was
 * last given, so a coin is touched only when that differs.
 */
#include "gameplay/Bonuses/CoinsPickRadiusAdjustService.h"

#include <algorithm>

#include "gameplay/Bonuses/MagnetBonus.h"
#include "gameplay/Levels/MissingTuningError.h"

namespace Source::Scripts::Main::Bonuses {

// The first coin's radius stands for all; with no coins or a dead first handle it is 0. The
// members are initialised in declaration order, so _defaultRadius is ready for the two after it.
CoinsPickRadiusAdjustService::CoinsPickRadiusAdjustService(Parameters parameters)
    : _parameters(std::move(parameters))
    , _defaultRadius(!_parameters.CoinsOnLevel.empty() && _parameters.CoinsOnLevel.front() ? _parameters.CoinsOnLevel.front()->PickRadius() : 0)
    , _radius(_defaultRadius)
    , _widest(_defaultRadius)
{
    Levels::MissingTuningError::ThrowIfMissing(_parameters.MagnetBonusConfig, "MagnetBonusConfig");
    for (const auto& handle : _parameters.CoinsOnLevel)
        if (const Coin* coin = handle.Get())
            _coins.push_back({coin->Owner().Position().x, handle, _defaultRadius});
    // AdjustNearCoins searches by halves and needs this order; x is read once, here.
    std::stable_sort(_coins.begin(), _coins.end(), [](const PlacedCoin& a, const PlacedCoin& b) { return a.x < b.x; });

    _levelStarted = _parameters.StartLevelService->LevelStarted().Subscribe([this] {
        _bonusActivated = _parameters.BonusService->BonusActivated().Subscribe([this](const std::shared_ptr<IBonus>& bonus) {
            if (std::dynamic_pointer_cast<MagnetBonus>(bonus))
                SetRadius(_radius * _parameters.MagnetBonusConfig->RadiusMultiplier);
        });
        _bonusDeactivated = _parameters.BonusService->BonusDeactivated().Subscribe([this](const std::shared_ptr<IBonus>& bonus) {
            if (std::dynamic_pointer_cast<MagnetBonus>(bonus))
                SetRadius(_defaultRadius);
        });
    });
    _levelEnded = _parameters.EndLevelService->LevelEnded().Subscribe([this](Levels::LevelResult) {
        _bonusActivated.Reset();
        _bonusDeactivated.Reset();
    });
}

void CoinsPickRadiusAdjustService::Run() { AdjustNearCoins(); }

void CoinsPickRadiusAdjustService::SetRadius(float radius)
{
    // With a default of 0.5 and a multiplier of 3, one magnet gives 1.5 and a second 4.5. _widest
    // then stays at 4.5 after the radius falls back.
    _radius = radius;
    _widest = std::max(_widest, radius);
    AdjustNearCoins();
}

void CoinsPickRadiusAdjustService::AdjustNearCoins()
{
    const platform::SceneObject* player = _parameters.PlayerTransform.Get();
    if (!player)
        return;
    // A coin left with a wider radius than the moment's, out of reach, reaches at most _widest
    // further: it is given the moment's radius before the character can touch it.
    const float reach = _widest + NearMargin;
    const float x = player->Position().x;
    // With _widest at 4.5 the reach is 8.5, so a player at x 100 covers coins from 91.5 to 108.5.
    auto first = std::lower_bound(_coins.begin(), _coins.end(), x - reach, [](const PlacedCoin& coin, float at) { return coin.x < at; });
    for (auto it = first; it != _coins.end() && it->x <= x + reach; ++it) {
        // Exact comparison works because given is a plain copy of an earlier radius.
        if (it->given == _radius)
            continue;
        it->given = _radius;
        if (Coin* coin = it->coin.Get())
            coin->AdjustPickRadius(_radius);
    }
}

} // namespace Source::Scripts::Main::Bonuses
