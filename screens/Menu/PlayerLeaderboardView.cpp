/*
 * Fills one leaderboard row from a data record, writing each value to its widget and skipping
 * widgets that are gone.
 */
#include "screens/Menu/PlayerLeaderboardView.h"

#include <string>

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

using Panels::Reference;

// The highlight is optional, so its pointer is tested before it is dereferenced; without one the
// handle stays empty and SetData skips it.
PlayerLeaderboardView::PlayerLeaderboardView(const Parts& parts)
    : _leaderboardPlaceIcon(Reference(parts.LeaderboardPlaceIcon, "The leaderboard row's place badge"))
    , _nickNameText(Reference(parts.NickNameText, "The leaderboard row's nickname"))
    , _coinsText(Reference(parts.CoinsText, "The leaderboard row's coins"))
    , _energyText(Reference(parts.EnergyText, "The leaderboard row's energy"))
    , _highlight(parts.Highlight ? Reference(*parts.Highlight) : platform::Handle<platform::SceneObject>())
{
}

void PlayerLeaderboardView::SetData(const PlayerLeaderboardData& data)
{
    if (auto* icon = _leaderboardPlaceIcon.Get())
        icon->ShowByPlace(data.Place);
    // A nickname of "Fox" with a score of 120 reads "Fox (120)".
    if (auto* nickName = _nickNameText.Get())
        nickName->SetText(data.NickName + " (" + std::to_string(data.Score) + ")");
    if (auto* coins = _coinsText.Get())
        coins->SetText(std::to_string(data.Coins));
    if (auto* energy = _energyText.Get())
        energy->SetText(std::to_string(data.Energy));
    // Set in both directions, so a row filled again with another player's data loses its
    // highlight.
    if (auto* highlight = _highlight.Get())
        highlight->SetActive(data.IsCurrentPlayer);
}

} // namespace Source::Scripts::Menu
