#pragma once

#include <cstdint>
#include <string>

namespace Source::Scripts::Popups {

// Popups shown without data. QuitConfirmation asks before the game leaves from the menu;
// NoLives tells a player who picked a level without a life left when the next one comes;
// LeaveLevelConfirmation asks in a level before a run that costs a life is left for the menu.
enum class SimplePopupType : std::int32_t { AvailablePromoCodeInfo = 0, QuitConfirmation = 1, NoLives = 2, LeaveLevelConfirmation = 3 };

inline constexpr SimplePopupType AllSimplePopupTypes[] = {SimplePopupType::AvailablePromoCodeInfo, SimplePopupType::QuitConfirmation,
    SimplePopupType::NoLives, SimplePopupType::LeaveLevelConfirmation};

// The member's name, or its number for a value outside the enumeration.
std::string ToString(SimplePopupType type);

} // namespace Source::Scripts::Popups
