/*
 * Reads the operating system's clock as UTC ticks and derives local time from that.
 */
#include "platform/engine/SystemClock.h"

#include <chrono>

namespace platform {

DateTime SystemClock::UtcNow() const
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The clock's own tick length depends on the platform, so convert before adding; finer
    // fractions are dropped.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>>(sinceEpoch);
    return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

DateTime SystemClock::Now() const { return UtcNow().ToLocalTime(); }

} // namespace platform
