/*
 * Renders a promo code as labelled text, which the player record's dump embeds for stages and
 * collected codes; the picture is left out.
 */
#include "progress/PromoCodeData.h"

#include "progress/DumpFormat.h"

namespace Source::Scripts::Menu::Data {

using Progress::DumpValue;

std::string PromoCodeData::ToString() const
{
    return "Id : " + DumpValue(Id) + "\nValue : " + DumpValue(Value) + "\n"
        + Progress::ValueLine("ExpireDate", ExpireDate.ToGeneralString()) + "ExternalLink : " + DumpValue(ExternalLink)
        + "\nDescription : " + DumpValue(Description) + "\n";
}

} // namespace Source::Scripts::Menu::Data
