// Picture decoding on SDL2_image. It needs no window: only the decoders are used. Pictures from
// outside (promo pictures from the back end) are taken only as PNG and JPEG, told apart by their
// signatures, with their size read from their headers before anything is decoded; the game's
// own content files are read in any format SDL_image knows.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <optional>

#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace platform {
namespace {

enum class PictureFormat { Png, Jpeg };

struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

std::optional<PictureFormat> FormatOf(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= PngSignature.size() && std::memcmp(bytes.data(), PngSignature.data(), PngSignature.size()) == 0)
        return PictureFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PictureFormat::Jpeg;
    return std::nullopt;
}

// A PNG starts with its header chunk: length, "IHDR", width, height.
std::optional<PictureSize> PngSize(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return PictureSize{BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4)};
}

// A JPEG's size is in its start-of-frame segment; the segments before it are skipped by their
// lengths, so the walk is linear and stops at the end of the bytes.
std::optional<PictureSize> JpegSize(std::span<const std::uint8_t> bytes)
{
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { // no length
            at += 2;
            continue;
        }
        const std::size_t length = BigEndian(bytes, at + 2, 2);
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 7 || at + 9 > bytes.size())
                return std::nullopt;
            return PictureSize{BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2)};
        }
        if (length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

// The decoded picture as RGBA rows: the decoder's own buffer when it holds them so already (a
// PNG with alpha), else converted into the texture's buffer.
std::shared_ptr<Texture> ToTexture(SDL_Surface* decoded)
{
    const int width = decoded->w;
    const int height = decoded->h;
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32 && decoded->pitch == width * 4 && !SDL_MUSTLOCK(decoded)) {
        const std::span<const std::uint8_t> rgba(static_cast<const std::uint8_t*>(decoded->pixels),
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        return std::make_shared<Texture>(width, height, rgba, std::shared_ptr<const SDL_Surface>(decoded, SDL_FreeSurface));
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    bool converted = SDL_ConvertPixels(width, height, decoded->format->format, decoded->pixels, decoded->pitch,
                         SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4)
        == 0;
    if (!converted) {
        // Palette pictures: SDL converts those only surface to surface.
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
        converted = target && SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
        SDL_FreeSurface(target);
    }
    SDL_FreeSurface(decoded);
    return converted ? std::make_shared<Texture>(width, height, std::move(pixels)) : nullptr;
}

} // namespace

std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes)
{
    const auto format = FormatOf(bytes);
    if (!format || bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return nullptr;
    const auto size = *format == PictureFormat::Png ? PngSize(bytes) : JpegSize(bytes);
    if (!size || size->width == 0 || size->height == 0 || size->width > MaxPictureSide || size->height > MaxPictureSide)
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = *format == PictureFormat::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
    SDL_RWclose(stream);
    if (!decoded)
        return nullptr;
    // The decoder's own reading of the size is the one that counts.
    if (decoded->w > static_cast<int>(MaxPictureSide) || decoded->h > static_cast<int>(MaxPictureSide)) {
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    return ToTexture(decoded);
}

std::shared_ptr<Sprite> DecodeSpriteFile(const std::filesystem::path& file, const std::string& name)
{
    // The game's own files, drawn as SVG: any format SDL_image reads.
    SDL_Surface* decoded = IMG_Load(file.c_str());
    if (!decoded)
        return nullptr;
    auto texture = ToTexture(decoded);
    if (!texture)
        return nullptr;
    return std::make_shared<Sprite>(name, texture, texture->Width(), texture->Height());
}

} // namespace platform
