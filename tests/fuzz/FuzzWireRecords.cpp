// The back end's answers on any bytes: every wire record reads them or refuses them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Json.h"
#include "remote/Data/LevelsResponseList.h"
#include "remote/Data/PromoCodesResponseList.h"
#include "remote/Data/StagesResponseList.h"
#include "remote/Data/UserProfileResponse.h"
#include "remote/Data/WireFormat.h"

namespace {

template <class Record>
void Read(const platform::Json& json)
{
    // The record built is thrown away. Only WireFormatError counts as a refusal, so any other
    // exception leaves the target and ends the run as a finding.
    try {
        Record::FromJson(json);
    } catch (const Source::Scripts::Remote::Data::WireFormatError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Source::Scripts::Remote::Data;
    const auto json = platform::Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    // One parsed document goes to the four readers in turn, and a refusal by one does not keep it
    // from the next.
    Read<UserProfileResponse>(*json);
    Read<LevelsResponseList>(*json);
    Read<StagesResponseList>(*json);
    Read<PromoCodesResponseList>(*json);
    return 0;
}
