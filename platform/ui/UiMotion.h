#pragma once

namespace platform::UiMotion {

// How long the interface's small motions last, in seconds of real time (they play on in a
// paused level).
inline constexpr double BounceSeconds = 0.12;
inline constexpr double OpenSeconds = 0.18;
inline constexpr double CloseSeconds = 0.15;
// A button let go swells to this and settles back; a panel opens from this scale to 1.
inline constexpr float BounceScale = 1.08f;
inline constexpr float OpeningScale = 0.9f;

// Slow at the end: t in [0, 1].
constexpr float EaseOutCubic(float t)
{
    const float rest = 1 - t;
    return 1 - rest * rest * rest;
}

// The scale of a button the given seconds after it was let go: 1 before and after the bounce.
float ButtonBounce(double sinceRelease);

// How far an opening panel has come (0 hidden, 1 shown) the given seconds after it was opened,
// and how much of a closing one is left the given seconds after it was closed: the closing is
// the opening played backwards.
float OpeningShare(double sinceOpened);
float ClosingShare(double sinceClosed);
// The scale of a panel that is the share of the way in.
constexpr float PanelScale(float share) { return OpeningScale + (1 - OpeningScale) * share; }

} // namespace platform::UiMotion
