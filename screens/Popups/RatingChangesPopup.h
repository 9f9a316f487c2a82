#pragma once

#include "screens/Popups/Popup.h"
#include "screens/Popups/RatingChangesData.h"

namespace Source::Scripts::Popups {

// Kept for the leaderboard to come: it has no content, and no hub serves it yet.
class RatingChangesPopup final : public Popup<RatingChangesData> {
};

} // namespace Source::Scripts::Popups
