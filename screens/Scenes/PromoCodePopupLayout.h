#pragma once

#include <string>

#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Popups/PromoCodeInfoPopup.h"
#include "screens/Scenes/CanvasBuilder.h"

namespace Source::Scripts::Scenes {

// A promo code in detail, as the menu and the level show it, hidden: the title given, the code
// (pressed to copy it), its description, picture and end date, and the copy and close buttons.
struct PromoCodePopupLayout {
    Popups::PromoCodeInfoPopup* Popup = nullptr;
    // For the popups hub's close buttons.
    platform::Button* Close = nullptr;
};

PromoCodePopupLayout LayOutPromoCodePopup(const CanvasBuilder& build, const std::string& title, platform::SceneObject& popups);

} // namespace Source::Scripts::Scenes
