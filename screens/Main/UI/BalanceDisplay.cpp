#include "screens/Main/UI/BalanceDisplay.h"

#include <string>

#include "core/Services.h"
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
    if (auto* text = _balanceText.Get())
        text->SetText(std::to_string(balance));
}

} // namespace Source::Scripts::Main::UI
