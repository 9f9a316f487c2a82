/*
 * Answers the base hub's lookups with the level's own popups. The base's Show and Hide do nothing
 * on a null answer, so a type the level lacks is passed over quietly.
 */
#include "screens/Popups/MainScenePopupsHub.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Popups {

MainScenePopupsHub::MainScenePopupsHub(const Parts& parts)
    : PopupsHub(parts.PopupBackground, parts.PopupCloseButtons)
    , _promoCodeInfoPopup(Panels::Reference(parts.PromoCodeInfoPopup, "The level's promo code popup"))
    , _leaveLevelConfirmationPopup(parts.LeaveLevelConfirmationPopup ? Panels::Reference(*parts.LeaveLevelConfirmationPopup)
                                                                     : platform::Handle<Popups::LeaveLevelConfirmationPopup>())
{
}

IPopup* MainScenePopupsHub::GetPopupByType(SimplePopupType type)
{
    switch (type) {
    // Null rather than a throw: HideAll asks for each listed type, these included.
    case SimplePopupType::AvailablePromoCodeInfo:
    case SimplePopupType::QuitConfirmation:
    case SimplePopupType::NoLives: return nullptr;
    case SimplePopupType::LeaveLevelConfirmation: return _leaveLevelConfirmationPopup.Get();
    }
    // Reached only by a value outside the enumeration, as the switch returns for each member.
    throw NotPresented(type);
}

IPopup* MainScenePopupsHub::GetPopupByType(ParametrizedPopupType type)
{
    switch (type) {
    case ParametrizedPopupType::PromoCodeInfo: return _promoCodeInfoPopup.Get();
    case ParametrizedPopupType::StageReward: return nullptr;
    }
    throw NotPresented(type);
}

} // namespace Source::Scripts::Popups
