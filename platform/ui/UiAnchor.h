#pragma once

#include "platform/Component.h"
#include "platform/Screen.h"
#include "platform/Vector.h"
#include "platform/ui/Rect.h"

namespace platform {

// Where a rectangle of the reference canvas goes on a screen that shows more of the canvas
// than the reference (Screen): each of its edges keeps its distance to a line of the screen, the
// left or top edge of the screen at 0, the middle at 0.5, the right or bottom edge at 1.
// `min` holds the rectangle's left and top edges, `max` its right and bottom ones; a rectangle
// held at 0.5 everywhere stays where it is, in the middle.
struct Anchoring {
    Vector2 min{0.5f, 0.5f};
    Vector2 max{0.5f, 0.5f};

    static constexpr Anchoring Centre() { return {}; }
    static constexpr Anchoring TopLeft() { return {{0, 0}, {0, 0}}; }
    static constexpr Anchoring Top() { return {{0.5f, 0}, {0.5f, 0}}; }
    static constexpr Anchoring TopRight() { return {{1, 0}, {1, 0}}; }
    static constexpr Anchoring Left() { return {{0, 0.5f}, {0, 0.5f}}; }
    static constexpr Anchoring Right() { return {{1, 0.5f}, {1, 0.5f}}; }
    static constexpr Anchoring BottomLeft() { return {{0, 1}, {0, 1}}; }
    static constexpr Anchoring Bottom() { return {{0.5f, 1}, {0.5f, 1}}; }
    static constexpr Anchoring BottomRight() { return {{1, 1}, {1, 1}}; }
    // From edge to edge of the screen, however large it is (a full-canvas rectangle covers it).
    static constexpr Anchoring Stretch() { return {{0, 0}, {1, 1}}; }

    // The rectangle where the screen shows the visible area of the canvas.
    constexpr Rect Place(const Rect& bounds, const Rect& visible) const
    {
        const float wider = visible.width - Screen::ReferenceWidth;
        const float taller = visible.height - Screen::ReferenceHeight;
        const float left = bounds.x + (min.x - 0.5f) * wider;
        const float top = bounds.y + (min.y - 0.5f) * taller;
        const float right = bounds.x + bounds.width + (max.x - 0.5f) * wider;
        const float bottom = bounds.y + bounds.height + (max.y - 0.5f) * taller;
        return {left, top, right - left, bottom - top};
    }
};

// Holds an interface object and every element under it to the screen's edges as its anchoring
// says; elements without one above them stay in the middle.
class UiAnchor : public Component {
public:
    explicit UiAnchor(Anchoring anchoring) : _anchoring(anchoring) {}
    const Anchoring& Get() const { return _anchoring; }

private:
    Anchoring _anchoring;
};

} // namespace platform
