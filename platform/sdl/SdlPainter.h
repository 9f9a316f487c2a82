#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "platform/sdl/DrawCounts.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class SdlText;

// Draws one frame of the canvas's visible area: the world through the camera, then the interface.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, SdlText& text) : _renderer(renderer), _text(text) {}
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws with the renderer's scale set to the output's: the visible area of the canvas lands
    // at the output's offset, the rest (the bars) is left as it is.
    void Paint(Engine& engine, const ScreenFit& output);
    const DrawCounts& LastFrameCounts() const { return _counts; }

private:
    struct Uploaded {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture;
        bool opaque; // every pixel fully opaque
    };
    // A sprite of the world that is in the camera's view, where it lands on the canvas.
    struct Item {
        const SpriteRenderer* renderer;
        const Sprite* sprite;
        Rect target;
    };

    const Uploaded* Upload(const std::shared_ptr<Texture>& texture);
    void PaintWorld(Engine& engine);
    // Whether the item hides the whole canvas behind it.
    bool CoversCanvas(const Item& item);
    void PaintInterface(Engine& engine);
    void FillRect(const Rect& rect, Color color, float alpha);
    // The sprite's share from `from` to `to` of its width (both 0 to 1) into the target.
    void DrawSprite(const Sprite& sprite, const Rect& target, Color color, float alpha, bool flipX = false, bool flipY = false,
        float visibleShare = 1, float from = 0);
    // A seamless picture side by side along the box at the box's height, one copy in its middle.
    void DrawAcross(const Sprite& sprite, const Rect& box, Color color, float alpha);

    SDL_Renderer* _renderer;
    SdlText& _text;
    std::map<const Texture*, Uploaded> _uploaded;
    std::vector<Item> _items; // kept between frames, so drawing a frame allocates nothing
    DrawCounts _counts;
    // This frame's view: the canvas's visible area, and what moves canvas coordinates to the
    // renderer's (scaled) ones.
    Rect _visible;
    Vector2 _shift;
};

} // namespace platform::sdl
