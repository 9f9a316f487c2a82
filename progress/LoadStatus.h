#pragma once

#include <cstdint>

namespace Source::Scripts::Progress {

// The outcome of the latest load of a progress store.
enum class LoadStatus : std::int32_t { NotLoaded = 0, InProgress = 1, Successful = 2, Failed = 3 };

} // namespace Source::Scripts::Progress
