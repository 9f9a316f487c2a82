/*
 * Builds the JSON body of a level update from the request's fields.
 */
#include "remote/Data/LevelRequest.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

platform::Json LevelRequest::ToJson() const
{
    auto json = platform::Json::MakeObject();
    json.Set("attempts", Attempts);
    json.Set("collected_coins", CollectedCoins);
    // Data:: is needed: inside this method a plain ToJson finds the member, which takes no
    // arguments.
    json.Set("collected_coin_boxes_ids", Data::ToJson(CollectedCoinBoxesIds));
    json.Set("collected_live_boxes_ids", Data::ToJson(CollectedLiveBoxesIds));
    return json;
}

} // namespace Source::Scripts::Remote::Data
