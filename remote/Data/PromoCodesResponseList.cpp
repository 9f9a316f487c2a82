/*
 * Reads the collected promo codes; a missing or null array gives a null PromoCodes, and a null
 * element stays as a null entry.
 */
#include "remote/Data/PromoCodesResponseList.h"

#include "remote/Data/WireFormat.h"

namespace Source::Scripts::Remote::Data {

std::shared_ptr<PromoCodesResponseList> PromoCodesResponseList::FromJson(const platform::Json& json)
{
    const WireReader reader(json, "PromoCodesResponseList");
    auto record = std::make_shared<PromoCodesResponseList>();
    record->PromoCodes = reader.ObjectArray<PromoCodeResponse>("promocodes");
    return record;
}

} // namespace Source::Scripts::Remote::Data
