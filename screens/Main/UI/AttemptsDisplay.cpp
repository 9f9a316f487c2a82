#include "screens/Main/UI/AttemptsDisplay.h"

#include "core/Services.h"

namespace Source::Scripts::Main::UI {

void AttemptsDisplay::OnFirstFrame()
{
    _endLevelService = Infrastructure::Services::Container().Single<Services::IEndLevelService>();
    // The service's own share is read on each spend; the event's count is not needed.
    _attemptSpent = _endLevelService->AttemptSpent().Subscribe([this](std::int32_t) { _attemptsRow.Display(_endLevelService->AttemptsFill()); });
    _attemptsRow.Display(1);
}

} // namespace Source::Scripts::Main::UI
