#include "gameplay/Bonuses/CoinsPickRadiusAdjustService.h"

#include "gameplay/Bonuses/MagnetBonus.h"
#include "gameplay/Levels/MissingTuningError.h"

namespace Source::Scripts::Main::Bonuses {

CoinsPickRadiusAdjustService::CoinsPickRadiusAdjustService(Parameters parameters)
    : _parameters(std::move(parameters))
    , _defaultRadius(!_parameters.CoinsOnLevel.empty() && _parameters.CoinsOnLevel.front() ? _parameters.CoinsOnLevel.front()->PickRadius() : 0)
{
    Levels::MissingTuningError::ThrowIfMissing(_parameters.MagnetBonusConfig, "MagnetBonusConfig");
    _levelStarted = _parameters.StartLevelService->LevelStarted().Subscribe([this] {
        _bonusActivated = _parameters.BonusService->BonusActivated().Subscribe([this](const std::shared_ptr<IBonus>& bonus) {
            if (std::dynamic_pointer_cast<MagnetBonus>(bonus))
                ForEachCoin([this](Coin& coin) { coin.AdjustPickRadius(coin.PickRadius() * _parameters.MagnetBonusConfig->RadiusMultiplier); });
        });
        _bonusDeactivated = _parameters.BonusService->BonusDeactivated().Subscribe([this](const std::shared_ptr<IBonus>& bonus) {
            if (std::dynamic_pointer_cast<MagnetBonus>(bonus))
                ForEachCoin([this](Coin& coin) { coin.AdjustPickRadius(_defaultRadius); });
        });
    });
    _levelEnded = _parameters.EndLevelService->LevelEnded().Subscribe([this](Levels::LevelResult) {
        _bonusActivated.Reset();
        _bonusDeactivated.Reset();
    });
}

template <class Change>
void CoinsPickRadiusAdjustService::ForEachCoin(Change change)
{
    for (const auto& coin : _parameters.CoinsOnLevel)
        if (Coin* existing = coin.Get())
            change(*existing);
}

} // namespace Source::Scripts::Main::Bonuses
