#pragma once

#include "platform/Engine.h"
#include "platform/devices/IClock.h"

namespace Source::Scripts::Infrastructure {

// The engine's wall clocks for services that keep a clock of their own: read at every call, so
// a clock the host or a test swaps in counts from then on. It must not outlive the engine.
class EngineClock final : public platform::IClock {
public:
    explicit EngineClock(const platform::Engine& engine) : _engine(engine) {}

    platform::DateTime UtcNow() const override { return _engine.Clock().UtcNow(); }
    platform::DateTime Now() const override { return _engine.Clock().Now(); }

private:
    const platform::Engine& _engine;
};

} // namespace Source::Scripts::Infrastructure
