// The save file reader on any bytes: it gives a record or refuses, and a record it gives writes
// back and reads again as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Json.h"
#include "progress/SaveFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto json = platform::Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json)
        return 0;
    try {
        const auto record = Source::Scripts::Progress::FromSaveFileJson(*json);
        if (!record)
            return 0;
        const std::string text = Source::Scripts::Progress::ToSaveFileJson(*record).Dump();
        const auto again = Source::Scripts::Progress::FromSaveFileJson(*platform::Json::Parse(text));
        if (!again || Source::Scripts::Progress::ToSaveFileJson(*again).Dump() != text)
            std::abort(); // a record that does not survive its own file
    } catch (const Source::Scripts::Progress::SaveFileFormatError&) {
    } catch (const std::invalid_argument&) {
        // a value JSON cannot hold (refused when writing)
    }
    return 0;
}
