/*
 * Passes each report straight to the platform log, with no state of its own.
 */
#include "core/ErrorHandling/ConsoleErrorHandler.h"

#include "platform/Log.h"

namespace Source::Scripts::ErrorHandling {

void ConsoleErrorHandler::DisplayError(const std::string& message) { platform::Log::Error(message); }

} // namespace Source::Scripts::ErrorHandling
