/*
 * Turns single values into text for log dumps; an absent value becomes an empty string, so its
 * line still shows the name.
 */
#include "progress/DumpFormat.h"

#include <charconv>

namespace Source::Scripts::Progress {

std::string DumpValue(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : ""; }

std::string DumpValue(const std::optional<bool>& value) { return value ? (*value ? "True" : "False") : ""; }

std::string DumpValue(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string's end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string DumpValue(const std::optional<platform::DateTime>& value) { return value ? value->ToGeneralString() : ""; }

std::string DumpValue(const OptionalString& value) { return value.value_or(""); }

std::string ValueLine(const std::string& name, const std::string& value) { return name + " : " + value + "\n"; }

} // namespace Source::Scripts::Progress
