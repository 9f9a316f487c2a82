#pragma once

#include <exception>
#include <string>

namespace platform {

// The text of an error that escaped to a boundary of the frame loop.
std::string DescribeError(const std::exception_ptr& error);

// Logs an error that escaped a component step, a routine, a handler or a task as unhandled.
void LogUnhandled(const std::exception_ptr& error);

// Runs one step at a boundary of the frame loop: an error that escapes it is logged and the
// loop goes on.
template <class Step>
void CatchUnhandled(Step&& step) noexcept
{
    try {
        step();
    } catch (...) {
        LogUnhandled(std::current_exception());
    }
}

} // namespace platform
