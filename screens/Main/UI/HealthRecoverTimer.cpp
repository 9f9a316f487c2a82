/*
 * Shows a countdown while health is below its maximum. The health event decides whether the text
 * is visible, while the text itself is rewritten frame by frame from the time left. The service is
 * fetched on the first frame, and an activation before that does nothing because there is no
 * service to follow yet.
 */
#include "screens/Main/UI/HealthRecoverTimer.h"

#include <cstdio>

#include "core/Services.h"
#include "platform/SceneObject.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

HealthRecoverTimer::HealthRecoverTimer(platform::TextLabel& timerText) : _timerText(Panels::Reference(timerText)) {}

std::string HealthRecoverTimer::Format(platform::TimeSpan span)
{
    // Part seconds are cut off. For example, 3725.9 seconds become 3725, which splits into 1 hour,
    // 2 minutes and 5 seconds: 01:02:05.
    const std::int64_t seconds = span.Ticks() > 0 ? span.Ticks() / platform::TimeSpan::TicksPerSecond : 0;
    const auto hours = static_cast<int>(seconds / 3600 % 24);
    const auto minutes = static_cast<int>(seconds / 60 % 60);
    const auto secondsOfMinute = static_cast<int>(seconds % 60);
    // The remainders keep each field to two digits, so the text takes 8 characters and its
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secondsOfMinute);
    return text;
}

void HealthRecoverTimer::OnFirstFrame()
{
    _healthService = Infrastructure::Services::Container().Single<Scripts::Services::IHealthService>();
    Follow();
}

void HealthRecoverTimer::OnActivate()
{
    // Shown again after a spell inactive (the menu's home view goes through one whenever a
    // panel opens): it follows the lives again, from what they are now.
    if (_healthService)
        Follow();
}

void HealthRecoverTimer::Follow()
{
    RefreshVisibility();
    _healthChanged = _healthService->HealthChanged().Subscribe([this] { RefreshVisibility(); });
}

void HealthRecoverTimer::RefreshVisibility()
{
    if (auto* text = _timerText.Get())
        text->Owner().SetActive(_healthService->CurrentHealth() < Scripts::Services::IHealthService::MaxHealth);
}

void HealthRecoverTimer::OnFrame()
{
    if (!_healthService)
        return;
    const platform::TimeSpan timeToRecover = _healthService->TimeToRecoverLife();
    // With no time left to count, the last text stays as it was.
    if (timeToRecover == platform::TimeSpan())
        return;
    if (auto* text = _timerText.Get())
        text->SetText(Format(timeToRecover));
}

} // namespace Source::Scripts::Main::UI
