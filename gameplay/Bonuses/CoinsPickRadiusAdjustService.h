#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/Configs/MagnetBonusConfig.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Bonuses/ICoinsPickRadiusAdjustService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Pickups/Coin.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Bonuses {

// Widens the coins' pick radius for each magnet that starts, and puts the default radius back
// as soon as any magnet ends. Only the coins near the character can be touched, so only those
// are changed: when a magnet starts or ends, and as the character comes near others, each frame;
// a coin's radius is the magnets' as soon as the character could reach it. The cost of a bonus
// frame does not grow with the coins on the level.
class CoinsPickRadiusAdjustService final : public ICoinsPickRadiusAdjustService {
public:
    // How far beyond the widest radius any coin has had a coin counts as near: more than the
    // character's size and what it moves in a frame.
    static constexpr float NearMargin = 4;

    struct Parameters {
        std::shared_ptr<IBonusService> BonusService;
        std::shared_ptr<Services::IStartLevelService> StartLevelService;
        std::shared_ptr<Services::IEndLevelService> EndLevelService;
        std::shared_ptr<Configs::MagnetBonusConfig> MagnetBonusConfig;
        std::vector<platform::Handle<Coin>> CoinsOnLevel;
        platform::Handle<platform::SceneObject> PlayerTransform;
    };

    explicit CoinsPickRadiusAdjustService(Parameters parameters);

    void Run() override;

    float DefaultRadius() const { return _defaultRadius; }
    // The radius the active magnets give the coins.
    float Radius() const { return _radius; }

private:
    struct PlacedCoin {
        float x;
        platform::Handle<Coin> coin;
        float given; // the radius the magnets last gave it
    };

    void SetRadius(float radius);
    // Gives the coins near the character the radius of the moment.
    void AdjustNearCoins();

    Parameters _parameters;
    std::vector<PlacedCoin> _coins; // by position along the level
    float _defaultRadius;
    float _radius;
    float _widest;
    platform::Subscription _levelStarted;
    platform::Subscription _levelEnded;
    platform::Subscription _bonusActivated;
    platform::Subscription _bonusDeactivated;
};

} // namespace Source::Scripts::Main::Bonuses
