#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Source::Scripts::Configs {

// The sound effects of the game.
enum class SoundType : std::int32_t {
    CollectCoin = 0,
    PromoCodeBoxPickUp = 1,
    AttemptBoxPickUp = 2,
    CoinsBoxPickUp = 3,
    DoubleJump = 4,
    MagnetBonus = 5,
    LevelWin = 6,
    StageReward = 7,
    Revive = 8,
};

inline constexpr std::array<std::string_view, 9> SoundTypeNames{"CollectCoin", "PromoCodeBoxPickUp",
    "AttemptBoxPickUp", "CoinsBoxPickUp", "DoubleJump", "MagnetBonus", "LevelWin", "StageReward", "Revive"};

constexpr std::string_view NameOf(SoundType type) { return SoundTypeNames.at(static_cast<std::size_t>(type)); }

constexpr std::optional<SoundType> SoundTypeNamed(std::string_view name)
{
    for (std::size_t i = 0; i < SoundTypeNames.size(); ++i)
        if (SoundTypeNames[i] == name)
            return static_cast<SoundType>(i);
    return std::nullopt;
}

} // namespace Source::Scripts::Configs
