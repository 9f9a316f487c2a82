/*
 * Shows the coin balance and briefly enlarges its text when coins come in. A changed balance goes
 * to DisplayBalance, which may start a pulse, and OnFrame then plays it by running down the time
 * left. After PulseAt, only the given event starts pulses.
 */
#include "screens/Main/UI/BalanceDisplay.h"

#include <cmath>
#include <string>

#include "core/Services.h"
#include "platform/Engine.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

BalanceDisplay::BalanceDisplay(platform::TextLabel& balanceText) : _balanceText(Panels::Reference(balanceText)) {}

void BalanceDisplay::OnCreate()
{
    _balanceService = Infrastructure::Services::Container().Single<Services::IBalanceService>();
    DisplayBalance(_balanceService->Balance());
}

void BalanceDisplay::OnActivate()
{
    if (_balanceService)
        _balanceChanged = _balanceService->BalanceChanged().Subscribe([this](std::int32_t balance) { DisplayBalance(balance); });
}

void BalanceDisplay::DisplayBalance(std::int32_t balance)
{
    auto* text = _balanceText.Get();
    if (!text)
        return;
    // The first number written into an empty label does not pulse.
    if (balance > _shown && !text->Text().empty() && !_pulsesAtArrivals)
        StartPulse();
    _shown = balance;
    text->SetText(std::to_string(balance));
}

void BalanceDisplay::PulseAt(platform::Event<>& arrivals)
{
    _arrivals = arrivals.Subscribe([this] { StartPulse(); });
    _pulsesAtArrivals = true;
}

void BalanceDisplay::StartPulse()
{
    auto* text = _balanceText.Get();
    if (!text)
        return;
    // Taken only once: a pulse that starts during another would otherwise take the enlarged size
    // for the text's own.
    if (_fontSize <= 0)
        _fontSize = text->FontSize();
    _pulseLeft = PulseSeconds;
}

void BalanceDisplay::OnFrame()
{
    auto* text = _balanceText.Get();
    if (!text || _fontSize <= 0)
        return;
    _pulseLeft = std::max(0.0, _pulseLeft - GetEngine().Time().UnscaledDeltaTime());
    // Up at once, back down on a sine's half.
    const double phase = 1 - _pulseLeft / PulseSeconds;
    const double scale = _pulseLeft > 0 ? 1 + (PulseScale - 1) * std::sin(3.14159265 * (0.5 + phase / 2)) : 1;
    // For a size of 40, the start gives 48; halfway, the scale is about 1.141, and 45.7 is rounded
    // to 44.
    text->SetFontSize(std::round(static_cast<float>(_fontSize * scale) / SizeStep) * SizeStep);
}

} // namespace Source::Scripts::Main::UI
