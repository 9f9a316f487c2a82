#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"

namespace platform {

// The named layers world sprites are drawn in, back to front. Inside a layer, a higher order
// is drawn later; equal orders keep the order of the hierarchy.
enum class SortingLayer { Background, Level, PickUps, Character, Effects };

// Draws a sprite centred on its object, at the sprite's world size times the object's scale.
// An animator on the same object, when there is one, chooses the sprite.
class SpriteRenderer : public Component {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }
    SortingLayer Layer() const { return _layer; }
    void SetLayer(SortingLayer layer) { _layer = layer; }
    int OrderInLayer() const { return _order; }
    void SetOrderInLayer(int order) { _order = order; }

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color;
    bool _flipX = false;
    bool _flipY = false;
    SortingLayer _layer = SortingLayer::Level;
    int _order = 0;
};

// The world camera: the view is centred on its object, 100 pixels of the reference canvas to
// a metre, so the view is 19.2 m wide.
class Camera : public Component {
public:
    static constexpr float PixelsPerUnit = 100;
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color color) { _background = color; }

private:
    Color _background{0.53f, 0.81f, 0.92f, 1};
};

} // namespace platform
