/*
 * Turns popup types into text, which PopupsHub puts into its exception messages. Both switches
 * have no default case, so an unknown value falls through to its number.
 */
#include "screens/Popups/ParametrizedPopupType.h"
#include "screens/Popups/SimplePopupType.h"

namespace Source::Scripts::Popups {

std::string ToString(SimplePopupType type)
{
    switch (type) {
    case SimplePopupType::AvailablePromoCodeInfo: return "AvailablePromoCodeInfo";
    case SimplePopupType::QuitConfirmation: return "QuitConfirmation";
    case SimplePopupType::NoLives: return "NoLives";
    case SimplePopupType::LeaveLevelConfirmation: return "LeaveLevelConfirmation";
    }
    // A value cast from 7, which no member has, gives "7", so a message can still tell which value
    // was asked for.
    return std::to_string(static_cast<std::int32_t>(type));
}

std::string ToString(ParametrizedPopupType type)
{
    switch (type) {
    case ParametrizedPopupType::PromoCodeInfo: return "PromoCodeInfo";
    case ParametrizedPopupType::StageReward: return "StageReward";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace Source::Scripts::Popups
