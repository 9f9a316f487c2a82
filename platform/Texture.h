#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class TextureFilter { Point, Bilinear, Trilinear };

// Pixels in RGBA, 8 bits per channel, rows from the top, never changed once made. The renderer
// uploads them when it first draws the texture.
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba)
        : Texture(width, height, std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba)))
    {
    }
    // Pixels left where they are (a decoder's own buffer, which would otherwise be copied and
    // thrown away): the owner keeps them and lets them go with the texture.
    Texture(int width, int height, std::span<const std::uint8_t> rgba, std::shared_ptr<const void> owner)
        : _width(width), _height(height), _owner(std::move(owner)), _rgba(rgba)
    {
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::span<const std::uint8_t> Pixels() const { return _rgba; }
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) { _filter = filter; }

private:
    Texture(int width, int height, const std::shared_ptr<const std::vector<std::uint8_t>>& pixels) : Texture(width, height, *pixels, pixels) {}

    int _width;
    int _height;
    std::shared_ptr<const void> _owner;
    std::span<const std::uint8_t> _rgba;
    TextureFilter _filter = TextureFilter::Bilinear;
};

// The widest and tallest picture the game decodes (a 4096 x 4096 picture is 64 MiB of pixels).
inline constexpr std::uint32_t MaxPictureSide = 4096;

// Decodes a PNG or JPEG picture (told by its signature, not by a name). Null for anything else,
// for a picture wider or taller than MaxPictureSide (refused before decoding), and for broken
// bytes.
std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes);

class Sprite;
// A content sprite from one of the game's own picture files (SVG or any format SDL_image reads),
// at 100 pixels per metre. Null when it cannot be read.
std::shared_ptr<Sprite> DecodeSpriteFile(const std::filesystem::path& file, const std::string& name);

} // namespace platform
