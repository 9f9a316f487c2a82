#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"

namespace Source::Scripts::Progress {

// How the progress records print their values in log dumps: absent values print as nothing,
// booleans as True or False, floats in their shortest form ("0.8"), date-times in the
// general date-and-time form.
std::string DumpValue(const std::optional<std::int32_t>& value);
std::string DumpValue(const std::optional<bool>& value);
std::string DumpValue(float value);
std::string DumpValue(const std::optional<platform::DateTime>& value);
std::string DumpValue(const OptionalString& value);

// "{name} : {value}\n"
std::string ValueLine(const std::string& name, const std::string& value);

} // namespace Source::Scripts::Progress
