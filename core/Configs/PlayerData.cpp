/*
 * Builds the player's tuning from a JSON record, with the class defaults for whatever is absent,
 * and loads the two bonus records it refers to on the way. Null comes back only when the JSON is
 * not an object.
 */
#include "core/Configs/PlayerData.h"

#include "core/Configs/ContentReader.h"

namespace Source::Scripts::Configs {

std::shared_ptr<PlayerData> PlayerData::FromContent(const platform::Json& json, platform::ResourceStore& store)
{
    if (!ContentReader::IsRecord(json, "PlayerData"))
        return nullptr;
    auto data = std::make_shared<PlayerData>();
    ContentReader reader(json, store, "PlayerData");
    reader.Read("MaxJumpsCount", data->MaxJumpsCount);
    reader.Read("JumpHeight", data->JumpHeight);
    reader.Read("DoubleJumpHeight", data->DoubleJumpHeight);
    reader.Read("JumpEventLifetime", data->JumpEventLifetime);
    reader.Read("MoveSpeed", data->MoveSpeed);
    // The bonus records are loaded through the store by path. With no path, or a path to nothing,
    // the pointer is null while the rest of the tuning still loads, so users must check it.
    reader.ReadReference("DoubleJumpBonusConfig", data->DoubleJumpBonusConfig);
    reader.ReadReference("MagnetBonusConfig", data->MagnetBonusConfig);
    reader.Read("MinVelocity", data->MinVelocity);
    reader.Read("GroundCheckRadius", data->GroundCheckRadius);
    reader.Read("GroudCheckOffset", data->GroudCheckOffset);
    return data;
}

} // namespace Source::Scripts::Configs
