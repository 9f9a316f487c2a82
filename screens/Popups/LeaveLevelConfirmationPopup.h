#pragma once

#include "screens/Popups/Popup.h"

namespace Source::Scripts::Popups {

// Asked in a level before a run that has started is left for the menu: leaving loses the
// level and costs a life. Its buttons are the layout's.
class LeaveLevelConfirmationPopup final : public Popup<> {
};

} // namespace Source::Scripts::Popups
