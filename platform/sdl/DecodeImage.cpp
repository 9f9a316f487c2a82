// Picture decoding on SDL2_image. It needs no window: only the decoders are used.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>

#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace platform {

std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (!decoded)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba)
        return nullptr;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        const auto* source = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch;
        std::copy(source, source + rgba->w * 4, pixels.begin() + static_cast<std::ptrdiff_t>(row) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return texture;
}

std::shared_ptr<Sprite> DecodeSpriteFile(const std::filesystem::path& file, const std::string& name)
{
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    auto texture = DecodeImage(bytes);
    if (!texture)
        return nullptr;
    return std::make_shared<Sprite>(name, texture, texture->Width(), texture->Height());
}

} // namespace platform
