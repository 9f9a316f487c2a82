#pragma once

#include <cstdint>

namespace Source::Scripts::Progress {

// The outcome of the latest save of a progress store.
enum class SaveStatus : std::int32_t { NotSaved = 0, InProgress = 1, Successful = 2, Failed = 3 };

} // namespace Source::Scripts::Progress
