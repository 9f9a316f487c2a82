#pragma once

#include "screens/Popups/Popup.h"

namespace Source::Scripts::Popups {

// Shown when the player picks a level with no life left: no level starts, and the popup says
// when the next life comes (its content is the layout's).
class NoLivesPopup final : public Popup<> {
};

} // namespace Source::Scripts::Popups
