/*
 * Declares the service that starts bonuses from counted pick-ups and times them. Its state is two
 * parallel vectors for the running bonuses, a pick-up count for each kind, and two flags that gate
 * the countdown. The subscriptions tie it to the level: the start opens the trigger listening, the
 * end closes it.
 */
#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "core/Configs/DoubleJumpBonusConfig.h"
#include "core/Configs/MagnetBonusConfig.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/IStartLevelService.h"
#include "gameplay/Levels/ITriggerService.h"
#include "gameplay/Services/IPauseable.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/GameTime.h"

namespace Source::Scripts::Main::Bonuses {

class BonusService final : public IBonusService, public Services::IPauseable {
public:
    struct Parameters {
        std::shared_ptr<Services::ITriggerService> TriggerService;
        std::shared_ptr<Services::IStartLevelService> StartLevelService;
        std::shared_ptr<Services::IEndLevelService> EndLevelService;
        std::shared_ptr<Scripts::Services::ISoundService> SoundService;
        // Both configs must be present: the constructor checks them before it subscribes to
        // anything.
        std::shared_ptr<Configs::DoubleJumpBonusConfig> DoubleJumpBonusConfig;
        std::shared_ptr<Configs::MagnetBonusConfig> MagnetBonusConfig;
        // The frame delta the timers count down by.
        const platform::GameTime* Time;
    };

    explicit BonusService(Parameters parameters);

    platform::Event<const std::shared_ptr<IBonus>&>& BonusActivated() override { return _bonusActivated; }
    platform::Event<const std::shared_ptr<IBonus>&>& BonusDeactivated() override { return _bonusDeactivated; }
    // Activation appends, so the newest bonus is at the back.
    std::shared_ptr<IBonus> LastBonus() const override { return _activeBonuses.empty() ? nullptr : _activeBonuses.back(); }
    void ResetBonuses() override;
    void Run() override;
    // Timers keep their remaining seconds while paused, and pick-ups touched meanwhile are not
    // counted.
    void Pause() override { _isPause = true; }
    void Resume() override { _isPause = false; }

    // Seconds left of each active bonus, oldest first.
    const std::vector<float>& Timers() const { return _timers; }

private:
    void OnTrigger(platform::Collider2D& other);
    // Defined in the source file, so it can be instantiated only there.
    template <class Bonus>
    void CountPickUp(std::int32_t requiredAmount, float duration);
    void RemoveAt(std::size_t index);

    Parameters _parameters;
    // Entry i belongs to entry i of _timers; add and erase in both together.
    std::vector<std::shared_ptr<IBonus>> _activeBonuses;
    std::vector<float> _timers;
    // Touches of each bonus type not yet spent on an activation.
    std::map<std::type_index, std::int32_t> _pickUps;
    bool _isActive = false;
    bool _isPause = false;
    platform::Event<const std::shared_ptr<IBonus>&> _bonusActivated;
    platform::Event<const std::shared_ptr<IBonus>&> _bonusDeactivated;
    platform::Subscription _levelStarted;
    platform::Subscription _levelEnded;
    platform::Subscription _triggerEntered;
};

} // namespace Source::Scripts::Main::Bonuses
