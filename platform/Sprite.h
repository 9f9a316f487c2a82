#pragma once

#include <memory>
#include <string>

#include "platform/Vector.h"

namespace platform {

class Texture;

// A picture to draw: a rectangle of a texture, its size in pixels and the pixels per world
// unit it is drawn at. Content sprites come from the resource store; pictures downloaded at run
// time get a sprite over their decoded texture.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, int width, int height, float pixelsPerUnit = 100)
        : _name(std::move(name)), _texture(std::move(texture)), _width(width), _height(height), _pixelsPerUnit(pixelsPerUnit)
    {
    }

    const std::string& Name() const { return _name; }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    Vector2 WorldSize() const
    {
        return {static_cast<float>(_width) / _pixelsPerUnit, static_cast<float>(_height) / _pixelsPerUnit};
    }

private:
    std::string _name;
    std::shared_ptr<Texture> _texture;
    int _width;
    int _height;
    float _pixelsPerUnit;
};

} // namespace platform
