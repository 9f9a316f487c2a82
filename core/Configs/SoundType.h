/*
 * Numbers the sound effects and converts between them and the names used in content. Both
 * directions rely on one table in which a name's position is its enum value.
 */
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
    Jump = 9,
    Hit = 10,
    ReviveTick = 11,
    LevelLose = 12,
    Button = 13,
    // The coin's ding a step higher for each coin of a quick chain, up to the fifth.
    CollectCoinChain2 = 14,
    CollectCoinChain3 = 15,
    CollectCoinChain4 = 16,
    CollectCoinChain5 = 17,
};

// The order must follow the enum: "Jump" stands at index 9 because Jump is 9. A new sound needs
// the next number, a name at the same position and a larger array size; a name left out would
// leave an empty entry at the end.
inline constexpr std::array<std::string_view, 18> SoundTypeNames{"CollectCoin", "PromoCodeBoxPickUp", "AttemptBoxPickUp",
    "CoinsBoxPickUp", "DoubleJump", "MagnetBonus", "LevelWin", "StageReward", "Revive", "Jump", "Hit", "ReviveTick", "LevelLose",
    "Button", "CollectCoinChain2", "CollectCoinChain3", "CollectCoinChain4", "CollectCoinChain5"};

// A value outside the table, such as a cast from 18, makes at() throw std::out_of_range.
constexpr std::string_view NameOf(SoundType type) { return SoundTypeNames.at(static_cast<std::size_t>(type)); }

// The match is exact, including case, and the index found is cast straight to the enum: "Hit" is
// found at 10 and gives SoundType::Hit. An unknown name gives no value, which the caller must
// handle.
constexpr std::optional<SoundType> SoundTypeNamed(std::string_view name)
{
    for (std::size_t i = 0; i < SoundTypeNames.size(); ++i)
        if (SoundTypeNames[i] == name)
            return static_cast<SoundType>(i);
    return std::nullopt;
}

} // namespace Source::Scripts::Configs
