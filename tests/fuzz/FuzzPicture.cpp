// Promo pictures from the back end on any bytes: a texture within the size limit, or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto texture = platform::DecodeImage(std::span<const std::uint8_t>(data, size));
    if (texture && (texture->Width() > static_cast<int>(platform::MaxPictureSide) || texture->Height() > static_cast<int>(platform::MaxPictureSide)
                       || texture->Pixels().size() != static_cast<std::size_t>(texture->Width()) * texture->Height() * 4))
        std::abort();
    return 0;
}
