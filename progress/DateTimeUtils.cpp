/*
 * Keeps a running latest in one pass, skipping absent values and replacing it only when a later
 * one comes.
 */
#include "progress/DateTimeUtils.h"

namespace Source::Scripts::Constants {

std::optional<platform::DateTime> DateTimeUtils::GetLatestDateTime(const std::vector<std::optional<platform::DateTime>>& values)
{
    std::optional<platform::DateTime> latest;
    for (const auto& value : values)
        if (value && (!latest || value->IsLaterThan(*latest)))
            latest = value;
    return latest;
}

} // namespace Source::Scripts::Constants
