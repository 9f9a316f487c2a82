#pragma once

#include <optional>
#include <vector>

#include "platform/DateTime.h"

namespace Source::Scripts::Constants {

class DateTimeUtils {
public:
    // The latest present value, compared as instants; among equal values the first wins.
    // Absent when there is none.
    static std::optional<platform::DateTime> GetLatestDateTime(const std::vector<std::optional<platform::DateTime>>& values);
};

} // namespace Source::Scripts::Constants
