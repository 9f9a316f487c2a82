#pragma once

#include <cstdint>
#include <vector>

#include "platform/Handle.h"
#include "screens/Popups/AvailablePromoCodeInfoPopup.h"
#include "screens/Popups/PopupsHub.h"
#include "screens/Popups/PromoCodeInfoPopup.h"
#include "screens/Popups/NoLivesPopup.h"
#include "screens/Popups/QuitConfirmationPopup.h"

namespace Source::Scripts::Popups {

// The menu's popups: a promo code in detail, the hint that a stage hides a promo code, a
// completed stage's coin reward, and the question before the game leaves.
class MenuScenePopupsHub final : public PopupsHub {
public:
    struct Parts {
        Popups::PromoCodeInfoPopup* PromoCodeInfoPopup = nullptr;
        platform::SceneObject* PopupBackground = nullptr;
        Popups::AvailablePromoCodeInfoPopup* AvailablePromoCodeInfoPopup = nullptr;
        // Shows the reward amount.
        Popup<std::int32_t>* RewardPopup = nullptr;
        Popups::QuitConfirmationPopup* QuitConfirmationPopup = nullptr;
        // Optional.
        Popups::NoLivesPopup* NoLivesPopup = nullptr;
        std::vector<platform::Button*> PopupCloseButtons;
    };

    explicit MenuScenePopupsHub(const Parts& parts);

    IPopup* GetPopupByType(SimplePopupType type) override;
    IPopup* GetPopupByType(ParametrizedPopupType type) override;

private:
    platform::Handle<Popups::PromoCodeInfoPopup> _promoCodeInfoPopup;
    platform::Handle<Popups::AvailablePromoCodeInfoPopup> _availablePromoCodeInfoPopup;
    platform::Handle<Popup<std::int32_t>> _rewardPopup;
    platform::Handle<Popups::QuitConfirmationPopup> _quitConfirmationPopup;
    platform::Handle<Popups::NoLivesPopup> _noLivesPopup;
};

} // namespace Source::Scripts::Popups
