/*
 * Loads the standings once in a coroutine and shows them as rows built on demand. The first frame
 * starts Fill, which waits for the service and then hands the result to Show if the panel still
 * exists. Show fills row i from top entry i, taking the row from GetPlayerLeaderboardView, which
 * reuses one already made or instantiates a new one. The player's separate row is hidden when the
 * top rows include the player.
 */
#include "screens/Menu/LeaderboardPanel.h"

#include <algorithm>
#include <stdexcept>

#include "core/Services.h"
#include "platform/Engine.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

using Panels::Reference;

LeaderboardPanel::LeaderboardPanel(Parts parts)
    : _currentPlayerLeaderboardView(Reference(parts.CurrentPlayerLeaderboardView, "The leaderboard's row of the player"))
    , _rowTemplate(std::move(parts.RowTemplate))
    , _container(Reference(parts.Container, "The leaderboard's container"))
{
    // Rows are built only after the standings arrive, so a missing builder is reported here rather
    // than that late.
    if (!_rowTemplate.build)
        throw std::invalid_argument("The leaderboard's row template is not set");
}

std::vector<PlayerLeaderboardView*> LeaderboardPanel::PlayerLeaderboardViews() const
{
    std::vector<PlayerLeaderboardView*> views;
    for (const auto& view : _playerLeaderboardViews)
        views.push_back(view.Get());
    return views;
}

void LeaderboardPanel::OnFirstFrame()
{
    _leaderboardService = Infrastructure::Services::Container().Single<ILeaderboardService>();
    _filling = Fill(Reference(*this), _leaderboardService);
}

// Static and given a handle instead of using this, so that after the wait it can tell whether the
// panel is gone.
platform::Task<void> LeaderboardPanel::Fill(platform::Handle<LeaderboardPanel> self, std::shared_ptr<ILeaderboardService> service)
{
    const std::shared_ptr<LeaderboardStandings> standings = co_await service->LoadStandings();
    // The menu may have been left while the back end answered.
    if (LeaderboardPanel* panel = self.Get(); panel && standings)
        panel->Show(*standings);
}

void LeaderboardPanel::Show(const LeaderboardStandings& standings)
{
    for (std::size_t i = 0; i < standings.Top.size(); ++i)
        if (PlayerLeaderboardView* view = GetPlayerLeaderboardView(i))
            view->SetData(standings.Top[i]);
    // The player's own row under the board, unless the board already shows it highlighted.
    const bool ownOnBoard = std::any_of(standings.Top.begin(), standings.Top.end(), [](const PlayerLeaderboardData& row) { return row.IsCurrentPlayer; });
    if (PlayerLeaderboardView* own = _currentPlayerLeaderboardView.Get()) {
        own->SetData(standings.Own);
        own->Owner().SetActive(!ownOnBoard);
    }
}

PlayerLeaderboardView* LeaderboardPanel::GetPlayerLeaderboardView(std::size_t index)
{
    if (index < _playerLeaderboardViews.size())
        return _playerLeaderboardViews[index].Get();
    platform::SceneObject* container = _container.Get();
    if (!container)
        return nullptr;
    platform::SceneObject& row = GetEngine().Instantiate(_rowTemplate, container);
    auto* view = row.GetComponent<PlayerLeaderboardView>();
    if (!view)
        throw std::logic_error("The leaderboard's row template '" + _rowTemplate.name + "' makes no PlayerLeaderboardView");
    // Show asks for indexes in rising order from 0, so the appended row lands at the index asked
    // for.
    _playerLeaderboardViews.push_back(Reference(*view));
    return view;
}

} // namespace Source::Scripts::Menu
