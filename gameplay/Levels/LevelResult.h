/*
 * The two ways a level can end, each with a fixed number.
 */
#pragma once

#include <cstdint>

namespace Source::Scripts::Main::Levels {

enum class LevelResult : std::int32_t { Win = 0, Lose = 1 };

} // namespace Source::Scripts::Main::Levels
