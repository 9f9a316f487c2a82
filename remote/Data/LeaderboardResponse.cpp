/*
 * Builds leaderboard records from the back end's JSON: the board holds a list of entries under
 * "top" and a single entry under "you", both of the same entry type.
 */
#include "remote/Data/LeaderboardResponse.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

// Returns a new record each time, never null, with all five fields taken from the same JSON
// object.
std::shared_ptr<LeaderboardEntryResponse> LeaderboardEntryResponse::FromJson(const platform::Json& json)
{
    const WireReader reader(json, "LeaderboardEntryResponse");
    auto record = std::make_shared<LeaderboardEntryResponse>();
    record->Place = reader.Int32("place");
    record->Name = reader.Text("name");
    record->Levels = reader.Int32("levels");
    record->Coins = reader.Int32("coins");
    record->Lives = reader.Int32("lives");
    return record;
}

std::shared_ptr<LeaderboardResponse> LeaderboardResponse::FromJson(const platform::Json& json)
{
    const WireReader reader(json, "LeaderboardResponse");
    auto record = std::make_shared<LeaderboardResponse>();
    record->Top = reader.ObjectArray<LeaderboardEntryResponse>("top");
    record->You = reader.Object<LeaderboardEntryResponse>("you");
    return record;
}

} // namespace Source::Scripts::Remote::Data
