#pragma once

#include <memory>
#include <string>

#include "gameplay/Services/IHealthService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/TimeSpan.h"
#include "platform/Ui.h"

namespace Source::Scripts::Main::UI {

// The time until the next life, shown while a life is missing. The text goes on an object of
// its own (the timer switches that object on and off).
class HealthRecoverTimer final : public platform::Component {
public:
    explicit HealthRecoverTimer(platform::TextLabel& timerText);

    // "hh:mm:ss" with the hours of the day only, as the countdown is never longer than an
    // hour: 26 hours read 02:00:00. A span already over reads 00:00:00.
    static std::string Format(platform::TimeSpan span);

protected:
    void OnFirstFrame() override;
    void OnActivate() override;
    void OnDeactivate() override { _healthChanged.Reset(); }
    void OnFrame() override;

private:
    void Follow();
    void RefreshVisibility();

    platform::Handle<platform::TextLabel> _timerText;
    std::shared_ptr<Scripts::Services::IHealthService> _healthService;
    platform::Subscription _healthChanged;
};

} // namespace Source::Scripts::Main::UI
