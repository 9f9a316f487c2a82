#pragma once

#include <cstdint>

namespace Source::Scripts::Services {

// Development mode keeps lives full and opens every level.
enum class GameMode : std::int32_t { Default = 0, Development = 1 };

} // namespace Source::Scripts::Services
