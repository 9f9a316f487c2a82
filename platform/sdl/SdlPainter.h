#pragma once

#include <map>
#include <memory>

#include "platform/Engine.h"
#include "platform/Texture.h"
#include "platform/Ui.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class SdlText;

// Draws one frame onto the reference canvas: the world through the camera, then the interface.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, SdlText& text) : _renderer(renderer), _text(text) {}
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void Paint(Engine& engine);

private:
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    void PaintWorld(Engine& engine);
    void PaintInterface(Engine& engine);
    void FillRect(const Rect& rect, Color color, float alpha);
    void DrawSprite(const Sprite& sprite, const Rect& target, Color color, float alpha, bool flipX = false, bool flipY = false,
        float visibleShare = 1);

    struct Uploaded {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture;
    };

    SDL_Renderer* _renderer;
    SdlText& _text;
    std::map<const Texture*, Uploaded> _uploaded;
};

} // namespace platform::sdl
