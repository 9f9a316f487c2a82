#pragma once

#include "platform/devices/IClock.h"

namespace platform {

// The operating system's wall clocks: the engine's clock unless a test sets its own.
class SystemClock final : public IClock {
public:
    DateTime UtcNow() const override;
    DateTime Now() const override;
};

} // namespace platform
