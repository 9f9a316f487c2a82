/*
 * Ends the level at a button press, as a win or a loss, through the end-of-level service. The
 * services are looked up on the first frame, and the buttons are followed from then on; each later
 * activation subscribes again and each deactivation drops the subscriptions.
 */
#include "screens/Hacks/SkipLevelButtons.h"

#include <stdexcept>

#include "core/Services.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Hacks {

using Panels::Reference;

SkipLevelButtons::SkipLevelButtons(Parts parts)
    : _winLevelButton(Reference(parts.WinLevelButton, "The skip buttons' win button"))
    , _winWithoutCoinsButton(Reference(parts.WinWithoutCoinsButton, "The skip buttons' win without coins button"))
    , _loseLevelButton(Reference(parts.LoseLevelButton, "The skip buttons' lose button"))
    , _placedCoinsAmount(std::move(parts.PlacedCoinsAmount))
{
    if (!_placedCoinsAmount)
        throw std::invalid_argument("The skip buttons' count of the level's coins is not set");
}

void SkipLevelButtons::OnFirstFrame()
{
    auto& services = Infrastructure::Services::Container();
    _endLevelService = services.Single<Main::Services::IEndLevelService>();
    _coinsCollectService = services.Single<Main::Services::ICoinsCollectService>();
    Follow();
}

void SkipLevelButtons::OnActivate()
{
    // The service is null until the first frame, so an earlier activation subscribes nothing and
    // OnFirstFrame does it instead.
    if (_endLevelService)
        Follow();
}

void SkipLevelButtons::OnDeactivate()
{
    _winClick.Reset();
    _winWithoutCoinsClick.Reset();
    _loseClick.Reset();
}

// A button that no longer exists is skipped and the others still work.
void SkipLevelButtons::Follow()
{
    if (auto* button = _winLevelButton.Get())
        _winClick = button->OnClick().Subscribe([this] { WinLevel(); });
    if (auto* button = _winWithoutCoinsButton.Get())
        _winWithoutCoinsClick = button->OnClick().Subscribe([this] { _endLevelService->WinLevel(); });
    if (auto* button = _loseLevelButton.Get())
        _loseClick = button->OnClick().Subscribe([this] { _endLevelService->LoseLevel(); });
}

// The coins are added before the win is declared, so that they are already counted when the level
// ends.
void SkipLevelButtons::WinLevel()
{
    // Only what is missing: the coins counted so far were paid when they were touched.
    const std::int32_t missing = _placedCoinsAmount() - _coinsCollectService->CollectedCoinsAmount();
    // With 20 coins placed and 14 collected, 6 are added; with all 20 collected, none are.
    if (missing > 0)
        _coinsCollectService->CollectCoins(missing);
    _endLevelService->WinLevel();
}

} // namespace Source::Scripts::Hacks
