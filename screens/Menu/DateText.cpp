/*
 * Turns a tick count into a calendar date by whole-day division and the chrono calendar, then
 * formats it.
 */
#include "screens/Menu/DateText.h"

#include <chrono>
#include <cstdio>

namespace Source::Scripts::Menu {

std::string DateText::DayMonthYear(const platform::DateTime& date)
{
    constexpr std::int64_t TicksPerDay = 86'400 * platform::TimeSpan::TicksPerSecond;
    // Days from 0001-01-01, the first day of the ticks, to 1970-01-01, the first of sys_days.
    constexpr std::int64_t DaysBeforeUnixEpoch = platform::DateTime::UnixEpochTicks / TicksPerDay;
    // Negative ticks count as 0, which gives 01/01/0001.
    const std::int64_t ticks = date.Ticks() < 0 ? 0 : date.Ticks();
    // The division drops the time of day: 2 January 1970 at 18:00 becomes day 1 after the
    // subtraction.
    const std::chrono::sys_days day{std::chrono::days{ticks / TicksPerDay - DaysBeforeUnixEpoch}};
    const std::chrono::year_month_day calendar{day};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(calendar.day()), static_cast<unsigned>(calendar.month()),
        static_cast<int>(calendar.year()));
    return text;
}

} // namespace Source::Scripts::Menu
