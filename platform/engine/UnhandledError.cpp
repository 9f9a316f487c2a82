/*
 * Turns an escaped exception of any type into text and logs it as an error.
 */
#include "platform/engine/UnhandledError.h"

#include <stdexcept>

#include "platform/Log.h"

namespace platform {

std::string DescribeError(const std::exception_ptr& error)
{
    // Only a rethrow reveals the exception's type; the pointer must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void LogUnhandled(const std::exception_ptr& error) { Log::Error("Unhandled exception: " + DescribeError(error)); }

} // namespace platform
