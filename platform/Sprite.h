#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Vector.h"

namespace platform {

class Texture;

// A picture to draw: a rectangle of a texture, its size in pixels and the pixels per world
// unit it is drawn at. Content sprites come from the resource store; pictures downloaded at run
// time get a sprite over their decoded texture.
//
// A content sprite may be on demand (a stage's backdrops): it names its picture file, and has
// pixels only while a PictureHold keeps them (ResourceStore::HoldPictures decodes them off the
// main thread); until its first decoding it has no size either, and draws nothing.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, int width, int height, float pixelsPerUnit = 100)
        : _name(std::move(name)), _texture(std::move(texture)), _width(width), _height(height), _pixelsPerUnit(pixelsPerUnit)
    {
    }
    // An on-demand sprite of the picture file.
    Sprite(std::string name, std::filesystem::path file, float pixelsPerUnit = 100)
        : _name(std::move(name)), _file(std::move(file)), _width(0), _height(0), _pixelsPerUnit(pixelsPerUnit)
    {
    }

    const std::string& Name() const { return _name; }
    // Null for an on-demand sprite that nothing holds now.
    std::shared_ptr<Texture> GetTexture() const { return _texture ? _texture : _held.lock(); }
    int Width() const { return _width; }
    int Height() const { return _height; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    Vector2 WorldSize() const
    {
        return {static_cast<float>(_width) / _pixelsPerUnit, static_cast<float>(_height) / _pixelsPerUnit};
    }

    bool IsOnDemand() const { return !_file.empty(); }
    // The picture file of an on-demand sprite.
    const std::filesystem::path& File() const { return _file; }
    // Shows the pixels that a hold keeps; they go when the last holder lets go. Main thread.
    void ShowHeld(const std::shared_ptr<Texture>& texture);

private:
    std::string _name;
    std::shared_ptr<Texture> _texture;
    std::filesystem::path _file;
    std::weak_ptr<Texture> _held;
    int _width;
    int _height;
    float _pixelsPerUnit;
};

} // namespace platform
