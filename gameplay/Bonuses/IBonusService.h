#pragma once

#include <memory>

#include "core/IService.h"
#include "gameplay/Bonuses/IBonus.h"
#include "platform/Event.h"

namespace Source::Scripts::Main::Bonuses {

// Counts bonus pick-ups, and activates, times and removes the bonuses they earn.
class IBonusService : public virtual Infrastructure::IRunnableService {
public:
    virtual platform::Event<const std::shared_ptr<IBonus>&>& BonusActivated() = 0;
    virtual platform::Event<const std::shared_ptr<IBonus>&>& BonusDeactivated() = 0;
    // The newest active bonus, or null.
    virtual std::shared_ptr<IBonus> LastBonus() const = 0;
    // Removes every active bonus, oldest first.
    virtual void ResetBonuses() = 0;
};

} // namespace Source::Scripts::Main::Bonuses
