#pragma once

#include <vector>

namespace platform::sdl {

// One thing a frame drew onto the canvas: a sprite copy (from a picture of this size), a filled
// rectangle or a text, and where.
struct DrawCall {
    enum class Kind { Sprite, Fill, Text };
    Kind kind;
    int sourceWidth;
    int sourceHeight;
    float x, y, width, height;
};

// What one frame drew: sprite copies, filled rectangles and texts, in order. What shows nothing
// (alpha 0) is not drawn, so it is not counted. A benchmark draws the same list with SDL alone.
struct DrawCounts {
    int sprites = 0;
    int fills = 0;
    int texts = 0;
    std::vector<DrawCall> calls;
};

} // namespace platform::sdl
