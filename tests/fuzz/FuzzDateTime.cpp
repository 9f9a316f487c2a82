// Date-time text on any bytes: a value that writes back as text that reads as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto value = platform::DateTime::ParseIso(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    const auto again = platform::DateTime::ParseIso(value->ToIsoString());
    if (!again || again->Ticks() != value->Ticks() || again->Kind() != value->Kind())
        std::abort();
    return 0;
}
