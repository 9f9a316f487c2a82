/*
 * Reads the player's profile from JSON; a property that does not fit throws before the record is
 * returned.
 */
#include "remote/Data/UserProfileResponse.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

std::shared_ptr<UserProfileResponse> UserProfileResponse::FromJson(const platform::Json& json)
{
    const WireReader reader(json, "UserProfileResponse");
    auto record = std::make_shared<UserProfileResponse>();
    record->Id = reader.Text("id");
    record->UserName = reader.Text("username");
    record->Phone = reader.Text("phone");
    record->Coins = reader.Int32("coins");
    record->Lives = reader.Int32("lives");
    // Absent and null both give nullopt, whereas coins and lives above reject an explicit null and
    // become 0 only when absent.
    record->LifeLostAt = reader.OptionalDateTime("life_lost_at");
    record->LastOpenedLevelId = reader.Text("last_opened_level_id");
    return record;
}

} // namespace Source::Scripts::Remote::Data
