#pragma once

#include <cstdint>
#include <string_view>

namespace Source::Scripts::Progress {

// The outcome of the latest save of a progress store.
enum class SaveStatus : std::int32_t { NotSaved = 0, InProgress = 1, Successful = 2, Failed = 3 };

// The status's name as the log writes it.
constexpr std::string_view SaveStatusName(SaveStatus status)
{
    switch (status) {
    case SaveStatus::NotSaved: return "NotSaved";
    case SaveStatus::InProgress: return "InProgress";
    case SaveStatus::Successful: return "Successful";
    case SaveStatus::Failed: return "Failed";
    }
    return "Unknown";
}

} // namespace Source::Scripts::Progress
