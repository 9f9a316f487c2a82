#pragma once

#include "platform/DateTime.h"

namespace platform {

// The wall clocks. Game code takes one of these instead of asking the system, so tests can
// jump an hour.
class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime UtcNow() const = 0;
    virtual DateTime Now() const = 0;
};

} // namespace platform
