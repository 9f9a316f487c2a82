#pragma once

#include "platform/Ui.h"

namespace Source::Scripts::Scenes {

// The colours and the canvas every scene's layout shares, so the menu, the level and its end
// screen keep one look.
namespace Palette {
inline constexpr platform::Rect Canvas{0, 0, 1920, 1080};
inline constexpr platform::Color Ink{0.1f, 0.12f, 0.2f, 1};
inline constexpr platform::Color White{1, 1, 1, 1};
inline constexpr platform::Color Accent{0.18f, 0.5f, 0.93f, 1};
// Behind a popup or a panel that takes the whole screen.
inline constexpr platform::Color Dim{0, 0, 0, 0.6f};
} // namespace Palette

} // namespace Source::Scripts::Scenes
