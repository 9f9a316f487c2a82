#include "platform/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

namespace platform {
namespace {

constexpr std::int64_t TicksPerDay = TimeSpan::TicksPerSecond * 86'400;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t EpochDays = DateTime::UnixEpochTicks / TicksPerDay;

struct Parts {
    int year, month, day, hour, minute, second;
    std::int64_t fraction;
};

Parts Split(std::int64_t ticks)
{
    const std::int64_t days = ticks / TicksPerDay;
    std::int64_t rest = ticks % TicksPerDay;
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{days - EpochDays}}};
    Parts parts{};
    parts.year = static_cast<int>(date.year());
    parts.month = static_cast<int>(static_cast<unsigned>(date.month()));
    parts.day = static_cast<int>(static_cast<unsigned>(date.day()));
    parts.fraction = rest % TimeSpan::TicksPerSecond;
    rest /= TimeSpan::TicksPerSecond;
    parts.second = static_cast<int>(rest % 60);
    parts.minute = static_cast<int>(rest / 60 % 60);
    parts.hour = static_cast<int>(rest / 3600);
    return parts;
}

// Unix seconds that the C library can take as a time_t. A 32-bit time_t (Android's 32-bit ABIs)
// ends in 2038 and begins in 1901: an instant outside is moved by whole 28-year steps, after
// which the calendar repeats (weekdays and leap days alike, between 1901 and 2099), so that a
// zone's rules give it the offset of its own season and weekday.
std::time_t ToTimeT(std::int64_t seconds)
{
    if constexpr (sizeof(std::time_t) < sizeof(std::int64_t)) {
        constexpr std::int64_t CalendarRepeatSeconds = 10'227LL * 86'400; // 28 years
        constexpr std::int64_t Last = std::numeric_limits<std::time_t>::max();
        constexpr std::int64_t First = std::numeric_limits<std::time_t>::min();
        if (seconds > Last)
            seconds -= ((seconds - Last) / CalendarRepeatSeconds + 1) * CalendarRepeatSeconds;
        else if (seconds < First)
            seconds += ((First - seconds) / CalendarRepeatSeconds + 1) * CalendarRepeatSeconds;
    }
    return static_cast<std::time_t>(seconds);
}

// The system time zone's offset from UTC at the given UTC instant.
TimeSpan LocalOffsetAtUtc(std::int64_t utcTicks)
{
    const std::time_t seconds = ToTimeT((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

std::int64_t LocalToUtcTicks(std::int64_t localTicks)
{
    // The offset depends on the instant we are looking for; two rounds settle it except in the
    // hour a clock change skips.
    const TimeSpan guess = LocalOffsetAtUtc(localTicks);
    return localTicks - LocalOffsetAtUtc(localTicks - guess.Ticks()).Ticks();
}

// Values past the calendar's ends (a conversion of the first or last day across a zone, a
// stored value far out) stay at its ends: the text of any value must read back.
std::int64_t ClampToCalendar(std::int64_t ticks, std::int64_t lowest = 0, std::int64_t highest = DateTime::MaxTicks)
{
    return ticks < lowest ? lowest : ticks > highest ? highest : ticks;
}

bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t digits, int& value)
{
    if (pos + digits > text.size())
        return false;
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
    DateTimeKind kind, std::int64_t fractionTicks)
{
    const std::chrono::sys_days date = std::chrono::year_month_day{std::chrono::year{year},
        std::chrono::month{static_cast<unsigned>(month)}, std::chrono::day{static_cast<unsigned>(day)}};
    const std::int64_t days = date.time_since_epoch().count() + EpochDays;
    const std::int64_t seconds = (static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second;
    return DateTime(days * TicksPerDay + seconds * TimeSpan::TicksPerSecond + fractionTicks, kind);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds)
{
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

std::int64_t DateTime::UtcOffsetTicks() const
{
    return _utcOffsetTicks != OffsetUnknown ? _utcOffsetTicks : _ticks - LocalToUtcTicks(_ticks);
}

bool DateTime::operator==(const DateTime& other) const
{
    return _ticks == other._ticks && _kind == other._kind && (_kind != DateTimeKind::Local || UtcOffsetTicks() == other.UtcOffsetTicks());
}

DateTime DateTime::ToUniversalTime() const
{
    if (_kind == DateTimeKind::Utc)
        return *this;
    if (_kind == DateTimeKind::Local)
        return DateTime(ClampToCalendar(_ticks - UtcOffsetTicks()), DateTimeKind::Utc);
    return DateTime(ClampToCalendar(LocalToUtcTicks(_ticks)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const
{
    if (_kind == DateTimeKind::Local)
        return *this;
    // Both the local value and the instant it stands for stay within the calendar, so that the
    // text with its offset reads back.
    const std::int64_t utcTicks = ClampToCalendar(_ticks);
    const std::int64_t offset = LocalOffsetAtUtc(utcTicks).Ticks();
    // The text keeps an offset in whole minutes; a zone's old local mean time has seconds too,
    // so then a minute stays clear of the ends for the text's rounding.
    constexpr std::int64_t TicksPerMinute = 60 * TimeSpan::TicksPerSecond;
    const std::int64_t slack = offset % TicksPerMinute != 0 ? TicksPerMinute : 0;
    const std::int64_t instant = ClampToCalendar(utcTicks, (offset < 0 ? -offset : 0) + slack, MaxTicks - (offset > 0 ? offset : 0) - slack);
    return DateTime(instant + offset, TimeSpan(offset));
}

std::int64_t DateTime::ToUnixSeconds() const
{
    return (ToUniversalTime()._ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

bool DateTime::IsLaterThan(const DateTime& other) const
{
    return ToUniversalTime()._ticks > other.ToUniversalTime()._ticks;
}

std::string DateTime::ToIsoString() const
{
    const Parts p = Split(ClampToCalendar(_ticks));
    char buffer[48];
    int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month,
        p.day, p.hour, p.minute, p.second);
    std::string text(buffer, static_cast<std::size_t>(length));
    if (p.fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(p.fraction));
        std::string fraction(buffer);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += fraction;
    }
    if (_kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (_kind == DateTimeKind::Local) {
        const std::int64_t offsetMinutes = UtcOffsetTicks() / (TimeSpan::TicksPerSecond * 60);
        const std::int64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        length = std::snprintf(buffer, sizeof buffer, "%c%02lld:%02lld", offsetMinutes < 0 ? '-' : '+',
            static_cast<long long>(magnitude / 60), static_cast<long long>(magnitude % 60));
        text.append(buffer, static_cast<std::size_t>(length));
    }
    return text;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text)
{
    std::size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!ReadNumber(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, month)
        || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, day) || !Expect(text, pos, 'T')
        || !ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute)
        || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, second))
        return std::nullopt;
    if (year < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
        std::chrono::month{static_cast<unsigned>(month)}, std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok())
        return std::nullopt;

    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        std::int64_t scale = TimeSpan::TicksPerSecond;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the seventh are finer than a tick and are dropped.
            if (scale > 1) {
                scale /= 10;
                fraction += (text[pos] - '0') * scale;
            }
            ++pos;
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
    }

    const DateTime wallClock = FromParts(year, month, day, hour, minute, second, DateTimeKind::Unspecified, fraction);
    if (pos == text.size())
        return wallClock;
    if (text[pos] == 'Z' && pos + 1 == text.size())
        return DateTime(wallClock._ticks, DateTimeKind::Utc);
    if (text[pos] != '+' && text[pos] != '-')
        return std::nullopt;
    const bool negative = text[pos] == '-';
    ++pos;
    int offsetHours, offsetMinutes;
    if (!ReadNumber(text, pos, 2, offsetHours) || !Expect(text, pos, ':')
        || !ReadNumber(text, pos, 2, offsetMinutes) || pos != text.size() || offsetMinutes > 59
        || offsetHours * 60 + offsetMinutes > 14 * 60)
        return std::nullopt;
    std::int64_t offsetTicks = (offsetHours * 60LL + offsetMinutes) * 60 * TimeSpan::TicksPerSecond;
    if (negative)
        offsetTicks = -offsetTicks;
    // The instant must lie within the years 1 to 9999. Its wall-clock time here may not (a date
    // at the calendar's end written in another zone): it then stays at the end, as a conversion
    // does, rather than making the text, and a file holding it, unreadable in this zone.
    const std::int64_t utcTicks = wallClock._ticks - offsetTicks;
    if (utcTicks < 0 || utcTicks > MaxTicks)
        return std::nullopt;
    const TimeSpan localOffset = LocalOffsetAtUtc(utcTicks);
    const std::int64_t localTicks = utcTicks + localOffset.Ticks();
    if (localTicks < 0 || localTicks > MaxTicks)
        return DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
    return DateTime(localTicks, localOffset);
}

std::string DateTime::ToGeneralString() const
{
    const Parts p = Split(ClampToCalendar(_ticks));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", p.month, p.day, p.year, p.hour,
        p.minute, p.second);
    return buffer;
}

} // namespace platform
