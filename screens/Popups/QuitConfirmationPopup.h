#pragma once

#include "screens/Popups/Popup.h"

namespace Source::Scripts::Popups {

// Asked when the player presses Back on the menu's home view: leave the game, or stay. Its
// buttons are the layout's (leaving is the menu's exit button's way out).
class QuitConfirmationPopup final : public Popup<> {
};

} // namespace Source::Scripts::Popups
