/*
 * Reads one promo code from JSON, both for list entries and for the code nested in a stage.
 */
#include "remote/Data/PromoCodeResponse.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

std::shared_ptr<PromoCodeResponse> PromoCodeResponse::FromJson(const platform::Json& json)
{
    const WireReader reader(json, "PromoCodeResponse");
    auto record = std::make_shared<PromoCodeResponse>();
    record->Id = reader.Text("id");
    record->Code = reader.Text("code");
    record->Description = reader.Text("description");
    record->ImageUrl = reader.Text("image_url");
    record->RedirectUrl = reader.Text("redirect_url");
    // Unlike the texts above, an explicit null here throws; only an absent property leaves a
    // default DateTime.
    record->ExpiresAt = reader.DateTime("expires_at");
    return record;
}

} // namespace Source::Scripts::Remote::Data
