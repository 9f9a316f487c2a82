#pragma once

#include <cstdint>
#include <string>

namespace Source::Scripts::Popups {

// Popups shown without data.
enum class SimplePopupType : std::int32_t { AvailablePromoCodeInfo = 0 };

inline constexpr SimplePopupType AllSimplePopupTypes[] = {SimplePopupType::AvailablePromoCodeInfo};

// The member's name, or its number for a value outside the enumeration.
std::string ToString(SimplePopupType type);

} // namespace Source::Scripts::Popups
