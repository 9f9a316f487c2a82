#pragma once

#include "screens/Popups/Popup.h"

namespace Source::Scripts::Popups {

// The hint of the level list that a stage still hides a promo code. Its content is the
// layout's; the level list shows it while the finger rests on the hint.
class AvailablePromoCodeInfoPopup final : public Popup<> {
};

} // namespace Source::Scripts::Popups
