#include "screens/Main/UI/HealthDisplay.h"

#include "core/Services.h"

namespace Source::Scripts::Main::UI {

void HealthDisplay::OnCreate()
{
    _healthService = Infrastructure::Services::Container().Single<Scripts::Services::IHealthService>();
    DisplayHealth();
}

void HealthDisplay::OnActivate()
{
    // Creation runs before the first activation; without the service (its lookup failed and
    // was reported) the display stays as it is.
    if (_healthService)
        _healthChanged = _healthService->HealthChanged().Subscribe([this] { DisplayHealth(); });
}

void HealthDisplay::DisplayHealth()
{
    _healthRow.Display(_healthService->HealthFill());
}

} // namespace Source::Scripts::Main::UI
