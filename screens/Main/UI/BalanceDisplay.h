#pragma once

#include <cstdint>
#include <memory>

#include "gameplay/Services/IBalanceService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Main::UI {

// The coin balance as a plain number.
class BalanceDisplay final : public platform::Component {
public:
    explicit BalanceDisplay(platform::TextLabel& balanceText);

protected:
    void OnCreate() override;
    // Follows the balance while shown.
    void OnActivate() override;
    void OnDeactivate() override { _balanceChanged.Reset(); }

private:
    void DisplayBalance(std::int32_t balance);

    platform::Handle<platform::TextLabel> _balanceText;
    std::shared_ptr<Services::IBalanceService> _balanceService;
    platform::Subscription _balanceChanged;
};

} // namespace Source::Scripts::Main::UI
