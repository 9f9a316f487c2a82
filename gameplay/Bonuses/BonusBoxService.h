#pragma once

#include <memory>
#include <string>

#include "core/Services/IRuntimeCacheService.h"
#include "gameplay/Bonuses/IBonusBoxService.h"
#include "gameplay/Levels/ITriggerService.h"
#include "gameplay/Services/IBalanceService.h"
#include "gameplay/Services/IHealthService.h"
#include "gameplay/Services/ISoundService.h"

namespace Source::Scripts::Main::Bonuses {

// Pays a box the character touches and lists its id in the run's cache, from where the level's
// end stores it in the level's progress, so the next build of the level hides the box. A box
// pays once per play: one whose id is listed already pays nothing and is not listed again.
class BonusBoxService final : public IBonusBoxService {
public:
    struct Parameters {
        std::shared_ptr<Services::ITriggerService> TriggerService;
        std::shared_ptr<Scripts::Services::IHealthService> HealthService;
        std::shared_ptr<Services::IBalanceService> BalanceService;
        std::shared_ptr<Scripts::Services::IRuntimeCacheService> RuntimeCacheService;
        std::shared_ptr<Scripts::Services::ISoundService> SoundService;
    };

    explicit BonusBoxService(Parameters parameters);

private:
    void OnContact(platform::Collider2D& other);

    Parameters _parameters;
    platform::Subscription _triggerEntered;
};

} // namespace Source::Scripts::Main::Bonuses
