#include "screens/Hacks/DevelopmentModeToggle.h"

#include "core/Services.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Hacks {

DevelopmentModeToggle::DevelopmentModeToggle(platform::Toggle& toggle) : _toggle(Panels::Reference(toggle)) {}

void DevelopmentModeToggle::OnFirstFrame()
{
    _runtimeCacheService = Infrastructure::Services::Container().Single<Services::IRuntimeCacheService>();
    if (auto* toggle = _toggle.Get())
        toggle->SetIsOn(_runtimeCacheService->GameMode() == Services::GameMode::Development);
    Follow();
}

void DevelopmentModeToggle::OnActivate()
{
    // Before the first frame the cache has not been looked up: a switch then changes nothing.
    if (_runtimeCacheService)
        Follow();
}

void DevelopmentModeToggle::Follow()
{
    if (auto* toggle = _toggle.Get())
        _valueChanged = toggle->ValueChanged().Subscribe([this](bool on) {
            _runtimeCacheService->SetGameMode(on ? Services::GameMode::Development : Services::GameMode::Default);
        });
}

} // namespace Source::Scripts::Hacks
