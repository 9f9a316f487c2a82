#pragma once

#include <string>

namespace Source::Scripts::ErrorHandling {

// The one entry point for reports: it hands them to the game's handler, which is the console
// handler for the whole run.
class ErrorHandler {
public:
    static void DisplayError(const std::string& message);
};

} // namespace Source::Scripts::ErrorHandling
