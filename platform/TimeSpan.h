/*
 * Stores a duration as one signed 64-bit tick count, so sums, differences and comparisons are
 * exact integer work; floating point enters only in the conversions.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace platform {

// A length of time in ticks of 100 ns, the resolution of DateTime.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan FromSeconds(double seconds)
    {
        // The cast drops a fraction of a tick towards zero: 0.00000025 s is 2.5 ticks and becomes
        // 2. The product must fit in 64 bits.
        return TimeSpan(static_cast<std::int64_t>(seconds * static_cast<double>(TicksPerSecond)));
    }
    static constexpr TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60.0); }
    static constexpr TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    // Divides as double, so 15,000,000 ticks give 1.5, not 1.
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }

    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t _ticks = 0;
};

} // namespace platform
