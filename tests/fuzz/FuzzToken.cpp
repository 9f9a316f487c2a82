// The token reader on any text: a subject, none, or a reason, and never a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Jwt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::ReadJwtSubject(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
