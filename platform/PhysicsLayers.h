#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

// The named layers that colliders belong to, fixed for the whole game. A layer mask has the
// bit of each layer it holds.
inline constexpr std::array<std::string_view, 6> PhysicsLayerNames{
    "Default", "Ground", "Player", "Obstacle", "PickUp", "Trigger"};

// The layer's index, or -1 for a name that is not a layer.
constexpr int LayerIndexOf(std::string_view name)
{
    for (std::size_t i = 0; i < PhysicsLayerNames.size(); ++i)
        if (PhysicsLayerNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

// The mask of one named layer; 0 for a name that is not a layer.
constexpr std::uint32_t LayerMaskOf(std::string_view name)
{
    const int index = LayerIndexOf(name);
    return index < 0 ? 0u : (1u << index);
}

} // namespace platform
