// Content records on any bytes: each record type reads a file or skips it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Configs/DoubleJumpBonusConfig.h"
#include "core/Configs/LevelData.h"
#include "core/Configs/MagnetBonusConfig.h"
#include "core/Configs/MusicConfig.h"
#include "core/Configs/PlayerData.h"
#include "core/Configs/SoundConfig.h"
#include "core/Configs/StageData.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/ResourceStore.h"

// Returning normally counts as a pass: the records read are dropped, so a run fails only by a
// crash, an uncaught exception or a sanitizer's report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Source::Scripts::Configs;
    // Being static, this sets the silent sink once, on the first input, not again for each one.
    static const auto quiet = platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    const auto json = platform::Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    // Created anew for each input and shared by the seven readers below.
    platform::ResourceStore store;
    StageData::FromContent(*json, store);
    LevelData::FromContent(*json, store);
    PlayerData::FromContent(*json, store);
    DoubleJumpBonusConfig::FromContent(*json, store);
    MagnetBonusConfig::FromContent(*json, store);
    SoundConfig::FromContent(*json, store);
    MusicConfig::FromContent(*json, store);
    return 0;
}
