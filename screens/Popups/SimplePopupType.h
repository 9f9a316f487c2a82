#pragma once

#include <cstdint>
#include <string>

namespace Source::Scripts::Popups {

// Popups shown without data. QuitConfirmation asks before the game leaves from the menu.
enum class SimplePopupType : std::int32_t { AvailablePromoCodeInfo = 0, QuitConfirmation = 1 };

inline constexpr SimplePopupType AllSimplePopupTypes[] = {SimplePopupType::AvailablePromoCodeInfo, SimplePopupType::QuitConfirmation};

// The member's name, or its number for a value outside the enumeration.
std::string ToString(SimplePopupType type);

} // namespace Source::Scripts::Popups
