#pragma once

#include <memory>
#include <vector>

#include "core/Configs/MagnetBonusConfig.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Bonuses/ICoinsPickRadiusAdjustService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Pickups/Coin.h"
#include "platform/Handle.h"

namespace Source::Scripts::Main::Bonuses {

// Widens every coin's pick radius for each magnet that starts, and puts the default radius
// back as soon as any magnet ends.
class CoinsPickRadiusAdjustService final : public ICoinsPickRadiusAdjustService {
public:
    struct Parameters {
        std::shared_ptr<IBonusService> BonusService;
        std::shared_ptr<Services::IStartLevelService> StartLevelService;
        std::shared_ptr<Services::IEndLevelService> EndLevelService;
        std::shared_ptr<Configs::MagnetBonusConfig> MagnetBonusConfig;
        std::vector<platform::Handle<Coin>> CoinsOnLevel;
    };

    explicit CoinsPickRadiusAdjustService(Parameters parameters);

    float DefaultRadius() const { return _defaultRadius; }

private:
    template <class Change>
    void ForEachCoin(Change change);

    Parameters _parameters;
    float _defaultRadius;
    platform::Subscription _levelStarted;
    platform::Subscription _levelEnded;
    platform::Subscription _bonusActivated;
    platform::Subscription _bonusDeactivated;
};

} // namespace Source::Scripts::Main::Bonuses
