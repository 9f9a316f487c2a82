#pragma once

namespace Source::Scripts::Main::Services {

// A level service that stands still while the level is paused.
class IPauseable {
public:
    virtual ~IPauseable() = default;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

} // namespace Source::Scripts::Main::Services
