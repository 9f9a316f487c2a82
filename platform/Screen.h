#pragma once

#include "platform/Vector.h"
#include "platform/ui/Rect.h"

namespace platform {

// How the canvas lies on a screen of one size: which area of the canvas the screen shows, and
// where that area lands on the screen at what scale. Screen points are the window's (or the
// drawing's output's) pixels, origin top left.
struct ScreenFit {
    // The area of the canvas the screen shows, in canvas coordinates: the reference canvas
    // whole, with more of the canvas around it on a screen that is not 16:9.
    Rect visible{0, 0, 1920, 1080};
    // Screen pixels per canvas pixel.
    float scale = 1;
    // Where the shown area's top left corner lands on the screen: the bars' width or height
    // when the screen's shape is beyond the shapes the game fills.
    Vector2 offset;

    Vector2 ToCanvas(Vector2 onScreen) const
    {
        return {visible.x + (onScreen.x - offset.x) / scale, visible.y + (onScreen.y - offset.y) / scale};
    }
    Vector2 ToScreen(Vector2 onCanvas) const
    {
        return {offset.x + (onCanvas.x - visible.x) * scale, offset.y + (onCanvas.y - visible.y) * scale};
    }
};

// The screen the game is shown on. The game lays itself out on the reference canvas of
// 1920 x 1080; a screen of any shape from 4:3 to 21:9 shows that canvas whole and centred, and
// fills the rest of itself with more of the canvas: more across on a wider screen, more above
// and below on a narrower one. Shapes beyond those are shown as the nearest one between bars.
// Interface objects keep to the screen's edges where a UiAnchor says so, and the world's view
// keeps its height and shows more or less across (WorldScale, ViewWidth).
class Screen {
public:
    static constexpr float ReferenceWidth = 1920;
    static constexpr float ReferenceHeight = 1080;
    static constexpr float NarrowestAspect = 4.0f / 3;
    static constexpr float WidestAspect = 21.0f / 9;
    // The world's view in metres (at the camera's 100 pixels a metre): always as high as the
    // reference canvas, so a level plays the same on every screen; across, it ranges from
    // 14.4 m on a 4:3 screen to 25.2 m on a 21:9 one. A backdrop that covers the widest view
    // covers every screen.
    static constexpr float ViewHeight = 10.8f;
    static constexpr float WidestViewWidth = ViewHeight * WidestAspect;
    static constexpr float NarrowestViewWidth = ViewHeight * NarrowestAspect;

    // How the canvas lies on a screen of that size; a size of nothing is taken as the
    // reference canvas's.
    static ScreenFit Fit(float width, float height);

    // The backend tells the size of its window or surface, in its pixels, whenever it may have
    // changed; until then the screen is the reference canvas itself.
    void SetSize(float width, float height) { _fit = Fit(width, height); }
    const ScreenFit& CurrentFit() const { return _fit; }
    const Rect& Visible() const { return _fit.visible; }

    // Canvas pixels per pixel of the world at 100 a metre: 1 on 16:9 and wider screens, more on
    // a narrower one, whose view keeps the world's height and shows less of it across.
    float WorldScale() const { return _fit.visible.height / ReferenceHeight; }
    // The world's view across, in metres.
    float ViewWidth() const { return _fit.visible.width / WorldScale() / 100; }
    // Where a point of the world lands on the canvas when the camera stands at the eye: the
    // eye at the middle of the reference canvas.
    Vector2 WorldToCanvas(Vector2 world, Vector2 eye) const
    {
        const float pixels = 100 * WorldScale();
        return {ReferenceWidth / 2 + (world.x - eye.x) * pixels, ReferenceHeight / 2 - (world.y - eye.y) * pixels};
    }
    // The point of the world the canvas shows at the point when the camera stands at the eye.
    Vector2 CanvasToWorld(Vector2 onCanvas, Vector2 eye) const
    {
        const float pixels = 100 * WorldScale();
        return {eye.x + (onCanvas.x - ReferenceWidth / 2) / pixels, eye.y - (onCanvas.y - ReferenceHeight / 2) / pixels};
    }

private:
    ScreenFit _fit;
};

} // namespace platform
