#pragma once

#include <cstdint>
#include <memory>

#include "gameplay/Services/IBalanceService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Main::UI {

// The coin balance as a plain number, which pulses (1.2 times its size and back) as coins come in:
// as the balance grows, or, where coins fly to it, as each one arrives.
class BalanceDisplay final : public platform::Component {
public:
    static constexpr float PulseScale = 1.2f;
    static constexpr double PulseSeconds = 0.2;
    // The text's size moves in steps of this many pixels, so it is drawn at a few sizes.
    static constexpr float SizeStep = 4;

    explicit BalanceDisplay(platform::TextLabel& balanceText);

    // From now on it pulses at each raise of the event instead of as the balance grows.
    void PulseAt(platform::Event<>& arrivals);

protected:
    void OnCreate() override;
    // Follows the balance while shown.
    void OnActivate() override;
    void OnDeactivate() override { _balanceChanged.Reset(); }
    void OnFrame() override;

private:
    void DisplayBalance(std::int32_t balance);
    void StartPulse();

    platform::Handle<platform::TextLabel> _balanceText;
    std::shared_ptr<Services::IBalanceService> _balanceService;
    platform::Subscription _balanceChanged;
    platform::Subscription _arrivals;
    bool _pulsesAtArrivals = false;
    std::int32_t _shown = 0;
    float _fontSize = 0; // the text's own size, taken at the first pulse
    double _pulseLeft = 0;
};

} // namespace Source::Scripts::Main::UI
