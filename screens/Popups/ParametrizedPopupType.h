#pragma once

#include <cstdint>
#include <string>

namespace Source::Scripts::Popups {

// Popups shown with a value: a promo code, a stage's coin reward.
enum class ParametrizedPopupType : std::int32_t { PromoCodeInfo = 0, StageReward = 1 };

inline constexpr ParametrizedPopupType AllParametrizedPopupTypes[] = {ParametrizedPopupType::PromoCodeInfo, ParametrizedPopupType::StageReward};

// The member's name, or its number for a value outside the enumeration.
std::string ToString(ParametrizedPopupType type);

} // namespace Source::Scripts::Popups
