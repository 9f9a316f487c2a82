#pragma once

#include "platform/devices/IClock.h"

namespace platform::headless {

// Wall clocks that move only when told to, so tests can jump an hour.
class ManualClock final : public IClock {
public:
    explicit ManualClock(DateTime utcNow = DateTime::FromParts(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc)) : _utcNow(utcNow) {}

    DateTime UtcNow() const override { return _utcNow; }
    DateTime Now() const override { return _utcNow.ToLocalTime(); }

    void SetUtcNow(DateTime utcNow) { _utcNow = utcNow.ToUniversalTime(); }
    void Advance(TimeSpan span) { _utcNow = _utcNow + span; }

private:
    DateTime _utcNow;
};

} // namespace platform::headless
