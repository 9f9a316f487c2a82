#pragma once

#include <cstdint>

namespace Source::Scripts::Services {

// The game's scenes. Each value is the scene's build index, which the scene switcher loads by.
enum class SceneNames : std::int32_t {
    InitScene = 0,
    MenuScene = 1,
    MainScene = 2,
};

} // namespace Source::Scripts::Services
