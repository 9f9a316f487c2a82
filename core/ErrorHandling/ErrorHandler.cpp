/*
 * Forwards each report to one shared handler, built at the first report and kept for the process.
 */
#include "core/ErrorHandling/ErrorHandler.h"

#include "core/ErrorHandling/ConsoleErrorHandler.h"

namespace Source::Scripts::ErrorHandling {

void ErrorHandler::DisplayError(const std::string& message)
{
    static ConsoleErrorHandler handler;
    static_cast<IErrorHandler&>(handler).DisplayError(message);
}

} // namespace Source::Scripts::ErrorHandling
