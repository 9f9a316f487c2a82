#pragma once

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
    bool operator==(const Rect&) const = default;
};

} // namespace platform
