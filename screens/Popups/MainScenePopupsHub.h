#pragma once

#include <vector>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "screens/Popups/PopupsHub.h"
#include "screens/Popups/LeaveLevelConfirmationPopup.h"
#include "screens/Popups/PromoCodeInfoPopup.h"

namespace Source::Scripts::Popups {

// The level's popups: the promo code found in a box, and the question before a running level is
// left for the menu. It tells who waits for a popup to be
// closed (the level stays paused until then) which popup a close button hid.
class MainScenePopupsHub final : public PopupsHub {
public:
    struct Parts {
        platform::SceneObject* PopupBackground = nullptr;
        Popups::PromoCodeInfoPopup* PromoCodeInfoPopup = nullptr;
        // Optional.
        Popups::LeaveLevelConfirmationPopup* LeaveLevelConfirmationPopup = nullptr;
        std::vector<platform::Button*> PopupCloseButtons;
    };

    explicit MainScenePopupsHub(const Parts& parts);

    // Raised after a close button has hidden the top popup, with that popup.
    platform::Event<IPopup&>& PopupClosed() { return _popupClosed; }

    // The level's one data-less popup is the question before leaving; the menu's yield none.
    IPopup* GetPopupByType(SimplePopupType type) override;
    IPopup* GetPopupByType(ParametrizedPopupType type) override;

protected:
    void OnPopupClosed(IPopup& popup) override { _popupClosed.Raise(popup); }

private:
    platform::Handle<Popups::PromoCodeInfoPopup> _promoCodeInfoPopup;
    platform::Handle<Popups::LeaveLevelConfirmationPopup> _leaveLevelConfirmationPopup;
    platform::Event<IPopup&> _popupClosed;
};

} // namespace Source::Scripts::Popups
