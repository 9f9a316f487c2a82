#pragma once

#include <string>

namespace Source::Scripts::ErrorHandling {

// Where reports the player may need (the coded save and load failures) go.
class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;
    // Never fails and never waits for the player.
    virtual void DisplayError(const std::string& message) = 0;
};

} // namespace Source::Scripts::ErrorHandling
