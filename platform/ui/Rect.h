#pragma once

#include <algorithm>

#include "platform/Vector.h"

namespace platform {

// A rectangle of the canvas (the reference canvas's 1920 x 1080, origin top left, y downwards).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool Contains(Vector2 point) const
    {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // The smallest rectangle holding both.
    Rect Union(const Rect& other) const
    {
        const float left = std::min(x, other.x);
        const float top = std::min(y, other.y);
        return {left, top, std::max(x + width, other.x + other.width) - left, std::max(y + height, other.y + other.height) - top};
    }
    bool operator==(const Rect&) const = default;
};

} // namespace platform
