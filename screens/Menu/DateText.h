#pragma once

#include <string>

#include "platform/DateTime.h"

namespace Source::Scripts::Menu {

// Dates as the promo code screens write them.
class DateText {
public:
    // "dd/MM/yyyy" of the date as it stands (no time zone conversion): 5 March 2025 is
    // "05/03/2025".
    static std::string DayMonthYear(const platform::DateTime& date);
};

} // namespace Source::Scripts::Menu
