/*
 * Draws the health share reported by the service as full and lost icons. The service is fetched
 * and drawn once on creation; activation subscribes to its changes and deactivation drops the
 * subscription, so a hidden display does no redrawing.
 */
#pragma once

#include <memory>
#include <vector>

#include "gameplay/Services/IHealthService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "screens/Main/UI/IconRow.h"

namespace Source::Scripts::Main::UI {

// The player's lives as a row of icons.
class HealthDisplay final : public platform::Component {
public:
    struct Parts {
        // In display order.
        std::vector<platform::Image*> HealthImages;
        std::shared_ptr<platform::Sprite> HealthFull;
        std::shared_ptr<platform::Sprite> HealthLost;
    };

    explicit HealthDisplay(const Parts& parts) : _healthRow(parts.HealthImages, parts.HealthFull, parts.HealthLost) {}

protected:
    void OnCreate() override;
    // Follows the lives while shown.
    void OnActivate() override;
    void OnDeactivate() override { _healthChanged.Reset(); }

private:
    // Needs _healthService to be set, as it is used without a check.
    void DisplayHealth();

    IconRow _healthRow;
    std::shared_ptr<Scripts::Services::IHealthService> _healthService;
    platform::Subscription _healthChanged;
};

} // namespace Source::Scripts::Main::UI
