#include "platform/ui/UiMotion.h"

#include <cmath>
#include <numbers>

namespace platform::UiMotion {
namespace {

float Progress(double since, double duration)
{
    // A time before the start (a clock that has not run yet) is the start.
    if (!(since > 0))
        return 0;
    return since >= duration ? 1 : static_cast<float>(since / duration);
}

} // namespace

float ButtonBounce(double sinceRelease)
{
    if (!(sinceRelease > 0) || sinceRelease >= BounceSeconds)
        return 1;
    // Half a sine: out and back with no corner at either end.
    const double wave = std::sin(std::numbers::pi * sinceRelease / BounceSeconds);
    return static_cast<float>(1 + (BounceScale - 1) * wave);
}

float OpeningShare(double sinceOpened) { return EaseOutCubic(Progress(sinceOpened, OpenSeconds)); }

float ClosingShare(double sinceClosed) { return EaseOutCubic(1 - Progress(sinceClosed, CloseSeconds)); }

} // namespace platform::UiMotion
