#pragma once

#include <cstdint>
#include <string>

namespace Source::Scripts::Panels {

// The panels a hub switches between. Not every scene has every panel.
enum class PanelType : std::int32_t { Info = 0, Leaderboard = 1, Levels = 2, EndLevel = 3, Pause = 4, Promocodes = 5, Ending = 6 };

// Every member, in declaration order.
inline constexpr PanelType AllPanelTypes[] = {PanelType::Info, PanelType::Leaderboard, PanelType::Levels, PanelType::EndLevel,
    PanelType::Pause, PanelType::Promocodes, PanelType::Ending};

// The member's name, or its number for a value outside the enumeration.
std::string ToString(PanelType type);

} // namespace Source::Scripts::Panels
