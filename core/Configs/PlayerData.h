#pragma once

#include <cstdint>
#include <memory>

#include "core/Configs/DoubleJumpBonusConfig.h"
#include "core/Configs/MagnetBonusConfig.h"
#include "platform/Vector.h"

namespace Source::Scripts::Configs {

// Tuning of the player character. Defaults are those of a newly made record.
class PlayerData {
public:
    static constexpr std::string_view ContentTypeName = "PlayerData";

    std::int32_t MaxJumpsCount = 1;
    float JumpHeight = 2;
    float DoubleJumpHeight = 1.5f;
    float JumpEventLifetime = 0.15f;
    float MoveSpeed = 3;
    std::shared_ptr<Configs::DoubleJumpBonusConfig> DoubleJumpBonusConfig;
    std::shared_ptr<Configs::MagnetBonusConfig> MagnetBonusConfig;
    float MinVelocity = -0.1f;
    float GroundCheckRadius = 0.015f;
    platform::Vector2 GroudCheckOffset{-0.01f, -0.01f};

    // The bonus settings are given as resource paths of their records.
    static std::shared_ptr<PlayerData> FromContent(const platform::Json& json, platform::ResourceStore& store);
};

} // namespace Source::Scripts::Configs
