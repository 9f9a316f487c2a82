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

// Pixels in RGBA, 8 bits per channel, rows from the top. The renderer uploads them when it
// first draws the texture.
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba) : _width(width), _height(height), _rgba(std::move(rgba)) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _rgba; }
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter) { _filter = filter; }

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _rgba;
    TextureFilter _filter = TextureFilter::Bilinear;
};

// Decodes an encoded picture (PNG, JPEG, SVG). Null when the bytes are not a picture.
std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes);

class Sprite;
// A content sprite from a picture file, at 100 pixels per metre. Null when it cannot be read.
std::shared_ptr<Sprite> DecodeSpriteFile(const std::filesystem::path& file, const std::string& name);

} // namespace platform
