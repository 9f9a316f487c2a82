#pragma once

#include "platform/ClipAnimation.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

namespace Source::Scripts::Main::Other {

// The on-screen countdown before play goes on: whole seconds, one a second, then it hides.
// Each number scales in from large with a little bounce, with the tick of a wood block.
class CountdownTimer : public platform::Component {
public:
    static constexpr double SecondsStep = 1.0;
    static constexpr float ScaleInFrom = 1.6f;
    static constexpr double ScaleInSeconds = 0.3;
    // The text's size moves in steps of this many pixels, so a number is drawn at a few sizes.
    static constexpr float SizeStep = 8;

    // The number's size, as a share of its own, this long after it was shown.
    static float ScaleAt(double seconds);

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
    void ShowNumber(float time);

protected:
    void OnFrame() override;

private:

    platform::Handle<platform::TextLabel> _timeText;
    platform::Handle<platform::ClipAnimation> _animation;
    platform::RoutineHandle _countdown;
    float _fontSize = 0; // the number's own size, taken from the label at the first launch
    double _shownAt = -1;
};

} // namespace Source::Scripts::Main::Other
