/*
 * Answers the base hub's lookups with the menu's popups, held by handles set once in the
 * constructor. The base does the showing, stacking and hiding, and takes null as nothing to do.
 */
#include "screens/Popups/MenuScenePopupsHub.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Popups {

using Panels::Reference;

MenuScenePopupsHub::MenuScenePopupsHub(const Parts& parts)
    : PopupsHub(parts.PopupBackground, parts.PopupCloseButtons)
    , _promoCodeInfoPopup(Reference(parts.PromoCodeInfoPopup, "The menu's promo code popup"))
    , _availablePromoCodeInfoPopup(Reference(parts.AvailablePromoCodeInfoPopup, "The menu's promo code hint popup"))
    , _rewardPopup(Reference(parts.RewardPopup, "The menu's stage reward popup"))
    , _quitConfirmationPopup(Reference(parts.QuitConfirmationPopup, "The menu's quit question"))
    , _noLivesPopup(parts.NoLivesPopup ? Reference(*parts.NoLivesPopup) : platform::Handle<Popups::NoLivesPopup>())
{
}

IPopup* MenuScenePopupsHub::GetPopupByType(SimplePopupType type)
{
    switch (type) {
    case SimplePopupType::AvailablePromoCodeInfo: return _availablePromoCodeInfoPopup.Get();
    case SimplePopupType::QuitConfirmation: return _quitConfirmationPopup.Get();
    // The popup is optional, so its handle may have been left empty; callers must be ready for
    // null.
    case SimplePopupType::NoLives: return _noLivesPopup.Get();
    // Listed so that HideAll, which walks over all simple types, gets null here and not the
    // exception below.
    case SimplePopupType::LeaveLevelConfirmation: return nullptr;
    }
    throw NotPresented(type);
}

IPopup* MenuScenePopupsHub::GetPopupByType(ParametrizedPopupType type)
{
    switch (type) {
    case ParametrizedPopupType::PromoCodeInfo: return _promoCodeInfoPopup.Get();
    // Shown only for a std::int32_t value: the base casts to Popup of the exact argument type, so
    // passing 50u shows nothing.
    case ParametrizedPopupType::StageReward: return _rewardPopup.Get();
    }
    throw NotPresented(type);
}

} // namespace Source::Scripts::Popups
