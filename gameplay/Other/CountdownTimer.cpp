/*
 * Counts down on screen with a routine that shows a number, waits a second and takes one off.
 * ShowNumber sets the text, notes the time and plays the tick; OnFrame then works out the text's
 * size from that time. Launch replaces a running count, and reaching zero hides the object, while
 * Stop leaves it visible.
 */
#include "gameplay/Other/CountdownTimer.h"

#include <cmath>
#include <string>

#include "core/Services.h"
#include "gameplay/Other/HandleOf.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Other {

CountdownTimer::CountdownTimer(platform::TextLabel& timeText, platform::ClipAnimation* animation)
    : _timeText(HandleOf(timeText)), _animation(HandleOf(animation))
{
}

std::string CountdownTimer::Format(float time)
{
    // The check below is written as a negated less-than so that NaN, which has no integer form, is
    // caught too.
    const double rounded = std::round(static_cast<double>(time));
    // Far beyond any countdown; kept out of the integer conversion, which it would overflow.
    if (!(std::fabs(rounded) < 1e15))
        return std::to_string(rounded);
    return std::to_string(static_cast<long long>(rounded));
}

float CountdownTimer::ScaleAt(double seconds)
{
    if (seconds >= ScaleInSeconds || seconds < 0)
        return 1;
    // An ease out with overshoot: from ScaleInFrom past 1 a little, then back to 1.
    constexpr double Overshoot = 1.70158;
    // Here p runs from -1 to 0 and eased from 0 to 1. Halfway, p is -0.5, eased about 1.09 and the
    // scale about 0.95, a small dip below full size before the number settles at 1.
    const double p = seconds / ScaleInSeconds - 1;
    const double eased = 1 + (Overshoot + 1) * p * p * p + Overshoot * p * p;
    return static_cast<float>(ScaleInFrom - (ScaleInFrom - 1) * eased);
}

void CountdownTimer::ShowNumber(float time)
{
    if (auto* text = _timeText.Get()) {
        // Taken once, before OnFrame first changes the label; read later, an enlarged size could
        // become the base.
        if (_fontSize <= 0)
            _fontSize = text->FontSize();
        text->SetText(Format(time));
    }
    _shownAt = GetEngine().Time().UnscaledTime();
    // Gives the new number its large starting size at once, without waiting for the next frame.
    OnFrame();
    auto& services = Infrastructure::Services::Container();
    // With no sound service registered the countdown runs silently.
    if (services.IsRegistered<Scripts::Services::ISoundService>())
        services.Single<Scripts::Services::ISoundService>()->PlaySound(Configs::SoundType::ReviveTick, false);
}

void CountdownTimer::OnFrame()
{
    auto* text = _timeText.Get();
    if (!text || _fontSize <= 0 || _shownAt < 0)
        return;
    const float size = _fontSize * ScaleAt(GetEngine().Time().UnscaledTime() - _shownAt);
    // A base size of 80 starts at 128 and settles at 80, moving in multiples of 8.
    text->SetFontSize(std::round(size / SizeStep) * SizeStep);
}

void CountdownTimer::Launch(float time)
{
    Stop();
    // A countdown that ran out has hidden the object, so it is shown again here.
    Owner().SetActive(true);
    _countdown = StartRoutine(Countdown(HandleOf(*this), time));
}

void CountdownTimer::Stop()
{
    if (!_countdown.IsValid())
        return;
    StopRoutine(_countdown);
    _countdown = {};
}

// Runs on the timer's own object and ends with it.
platform::Routine CountdownTimer::Countdown(platform::Handle<CountdownTimer> self, float time)
{
    CountdownTimer* timer = self.Get();
    if (!timer)
        co_return;
    if (auto* animation = timer->_animation.Get())
        animation->Play();
    // Both 3 and 2.5 show 3, 2, 1, since halves round up. Zero or less shows no number and goes
    // straight to hiding.
    while (time > 0) {
        timer->ShowNumber(time);
        co_await platform::WaitForSeconds(SecondsStep);
        if (!(timer = self.Get()))
            co_return;
        time -= 1;
    }
    if (auto* animation = timer->_animation.Get())
        animation->Stop();
    timer->Owner().SetActive(false);
    // Without this IsCounting would still see the handle of the finished routine.
    timer->_countdown = {};
}

} // namespace Source::Scripts::Main::Other
