#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TimeSpan.h"

namespace platform {

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time: ticks of 100 ns since 0001-01-01 00:00 plus the kind of clock it
// was read from. Local values are converted with the system time zone; a local value made by a
// conversion also keeps its offset from UTC, so that in the hour a clock goes back (which
// happens twice on the wall clock) it still knows which of the two it is.
class DateTime {
public:
    // Ticks between 0001-01-01 and the Unix epoch.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    // The last tick of 9999-12-31, the last day the calendar text can name.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    // A local value made this way takes the offset the time zone gives its wall-clock time
    // (the earlier of the two in a repeated hour).
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}

    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
        DateTimeKind kind, std::int64_t fractionTicks = 0);
    static DateTime FromUnixSeconds(std::int64_t seconds);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }

    // Unspecified values are taken as local time, as the system clock would read them.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    std::int64_t ToUnixSeconds() const;

    // Compares the instants, whatever the kinds.
    bool IsLaterThan(const DateTime& other) const;

    DateTime operator+(TimeSpan span) const { return DateTime(_ticks + span.Ticks(), _kind); }
    DateTime operator-(TimeSpan span) const { return DateTime(_ticks - span.Ticks(), _kind); }
    // The difference of the tick counts, as they stand.
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(_ticks - other._ticks); }
    // Same ticks and kind, and for local values the same offset from UTC.
    bool operator==(const DateTime& other) const;

    // Round-trip ISO 8601 text: "2024-05-01T10:20:30.1234567Z". Trailing zero digits of the
    // fraction are dropped (and the point with them); UTC ends in "Z", local in its offset,
    // unspecified in nothing.
    std::string ToIsoString() const;
    // Reads the text above, with any offset up to 14 hours; a value with an offset becomes
    // local time. Refused: dates outside the years 1 to 9999, before or after the offset.
    static std::optional<DateTime> ParseIso(std::string_view text);

    // The general date-and-time form used in log dumps: "05/01/2024 10:20:30".
    std::string ToGeneralString() const;

private:
    static constexpr std::int64_t OffsetUnknown = std::numeric_limits<std::int64_t>::min();
    DateTime(std::int64_t ticks, TimeSpan utcOffset) : _ticks(ticks), _kind(DateTimeKind::Local), _utcOffsetTicks(utcOffset.Ticks()) {}
    // The local value's offset from UTC: the one it was made with, else the time zone's.
    std::int64_t UtcOffsetTicks() const;

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
    std::int64_t _utcOffsetTicks = OffsetUnknown;
};

} // namespace platform
