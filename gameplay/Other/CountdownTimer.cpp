#include "gameplay/Other/CountdownTimer.h"

#include <cmath>
#include <string>

#include "gameplay/Other/HandleOf.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Other {

CountdownTimer::CountdownTimer(platform::TextLabel& timeText, platform::ClipAnimation* animation)
    : _timeText(HandleOf(timeText)), _animation(HandleOf(animation))
{
}

std::string CountdownTimer::Format(float time)
{
    const double rounded = std::round(static_cast<double>(time));
    // Far beyond any countdown; kept out of the integer conversion, which it would overflow.
    if (!(std::fabs(rounded) < 1e15))
        return std::to_string(rounded);
    return std::to_string(static_cast<long long>(rounded));
}

void CountdownTimer::Launch(float time)
{
    Stop();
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
    while (time > 0) {
        if (auto* text = timer->_timeText.Get())
            text->SetText(Format(time));
        co_await platform::WaitForSeconds(SecondsStep);
        if (!(timer = self.Get()))
            co_return;
        time -= 1;
    }
    if (auto* animation = timer->_animation.Get())
        animation->Stop();
    timer->Owner().SetActive(false);
    timer->_countdown = {};
}

} // namespace Source::Scripts::Main::Other
