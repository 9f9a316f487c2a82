/*
 * Builds the JSON body of the profile update.
 */
#include "remote/Data/UserProfileRequest.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

platform::Json UserProfileRequest::ToJson() const
{
    auto json = platform::Json::MakeObject();
    json.Set("lives", Lives);
    // Data:: reaches the free writers, which the member ToJson would otherwise hide here.
    json.Set("life_lost_at", Data::ToJson(LifeLostAt));
    json.Set("last_opened_level_id", Data::ToJson(LastOpenedLevelId));
    return json;
}

} // namespace Source::Scripts::Remote::Data
