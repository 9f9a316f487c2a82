/*
 * Reads one level from JSON through a WireReader, which throws on a misfit, so a partly filled
 * record is never returned.
 */
#include "remote/Data/LevelResponse.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

std::shared_ptr<LevelResponse> LevelResponse::FromJson(const platform::Json& json)
{
    const WireReader reader(json, "LevelResponse");
    auto record = std::make_shared<LevelResponse>();
    record->InGameId = reader.Text("in_game_id");
    record->Attempts = reader.Int32("attempts");
    record->CollectedCoins = reader.Int32("collected_coins");
    // Null when the property is absent or null, while an empty JSON array gives an empty array.
    record->CollectedCoinBoxesIds = reader.TextArray("collected_coin_boxes_ids");
    record->CollectedLiveBoxesIds = reader.TextArray("collected_live_boxes_ids");
    return record;
}

} // namespace Source::Scripts::Remote::Data
