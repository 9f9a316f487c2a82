#pragma once

namespace platform::sdl {

// What one frame drew: sprite copies, filled rectangles and texts. What shows nothing (alpha 0)
// is not drawn, so it is not counted.
struct DrawCounts {
    int sprites = 0;
    int fills = 0;
    int texts = 0;
};

} // namespace platform::sdl
