#pragma once

#include "core/ErrorHandling/IErrorHandler.h"

namespace Source::Scripts::ErrorHandling {

// Writes each report to the application log at error level, unchanged (it may span lines).
class ConsoleErrorHandler final : public IErrorHandler {
public:
    void DisplayError(const std::string& message) override;
};

} // namespace Source::Scripts::ErrorHandling
