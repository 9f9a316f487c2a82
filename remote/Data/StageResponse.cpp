/*
 * Reads one stage from JSON, including the promo code nested in it.
 */
#include "remote/Data/StageResponse.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

std::shared_ptr<StageResponse> StageResponse::FromJson(const platform::Json& json)
{
    const WireReader reader(json, "StageResponse");
    auto record = std::make_shared<StageResponse>();
    record->InGameId = reader.Text("in_game_id");
    record->PassPercent = reader.Float("pass_percent");
    record->RewardAmount = reader.Int32("reward_amount");
    record->IsPassed = reader.Bool("passed");
    // Null when the property is absent or null; a promo code that does not fit throws and fails
    // the stage as well.
    record->PromoCode = reader.Object<PromoCodeResponse>("promocode");
    return record;
}

} // namespace Source::Scripts::Remote::Data
