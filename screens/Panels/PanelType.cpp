/*
 * Gives panel types a readable form, used in the hub's error for a type it does not present.
 */
#include "screens/Panels/PanelType.h"

namespace Source::Scripts::Panels {

std::string ToString(PanelType type)
{
    switch (type) {
    case PanelType::Info: return "Info";
    case PanelType::Leaderboard: return "Leaderboard";
    case PanelType::Levels: return "Levels";
    case PanelType::EndLevel: return "EndLevel";
    case PanelType::Pause: return "Pause";
    case PanelType::Promocodes: return "Promocodes";
    case PanelType::Ending: return "Ending";
    }
    // A cast can produce a value with no member: 9 becomes "9".
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace Source::Scripts::Panels
