#pragma once

#include "platform/ClipAnimation.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

namespace Source::Scripts::Main::Other {

// The on-screen countdown before play goes on: whole seconds, one a second, then it hides.
class CountdownTimer : public platform::Component {
public:
    static constexpr double SecondsStep = 1.0;

    // The animation may be absent.
    CountdownTimer(platform::TextLabel& timeText, platform::ClipAnimation* animation);

    // Shows the countdown from the time given, restarting one that runs.
    void Launch(float time);
    // Stops a running countdown where it is; it stays on screen.
    void Stop();
    bool IsCounting() const { return _countdown.IsValid(); }

    // "0" formatting: the nearest whole number, halves away from zero.
    static std::string Format(float time);

private:
    static platform::Routine Countdown(platform::Handle<CountdownTimer> self, float time);

    platform::Handle<platform::TextLabel> _timeText;
    platform::Handle<platform::ClipAnimation> _animation;
    platform::RoutineHandle _countdown;
};

} // namespace Source::Scripts::Main::Other
