#pragma once

#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Scenes/CanvasBuilder.h"

namespace Source::Scripts::Main::UI {
class BalanceDisplay;
}

namespace Source::Scripts::Scenes {

// The heads-up display the menu's home view and the level share at the canvas's top left: rows
// of icons, the lives with the next life's timer beside them, and the balance. Each scene says
// at which heights its rows stand, and to which corner of the screen they keep.
namespace HudLayout {
inline constexpr float Left = 40;
inline constexpr float IconSize = 64;

inline constexpr float IconRowWidth = 72 * 2 + IconSize;

// Three icons in a row under an object of that name, from the left edge given.
std::vector<platform::Image*> LayOutIconRow(const CanvasBuilder& build, const std::string& name, const std::string& sprite, float top,
    platform::SceneObject& parent, float left = Left);

// "Lives": the row of lives and the timer to the next one, whose text is at the bounds given.
platform::SceneObject& LayOutLives(const CanvasBuilder& build, float top, platform::Rect timerBounds, platform::SceneObject& parent, float left = Left);

// "Balance": the coin icon and the amount beside it, under the object it returns.
struct Balance {
    platform::SceneObject* Root = nullptr;
    platform::Image* Icon = nullptr;
    Main::UI::BalanceDisplay* Display = nullptr;
};
Balance LayOutBalance(const CanvasBuilder& build, float top, platform::SceneObject& parent);
} // namespace HudLayout

} // namespace Source::Scripts::Scenes
