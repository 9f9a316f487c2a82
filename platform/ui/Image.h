#pragma once

#include <memory>

#include "platform/Sprite.h"
#include "platform/ui/Color.h"
#include "platform/ui/UiElement.h"

namespace platform {

class Image : public UiElement {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Fills the rectangle from the left up to this share (1 = whole), for bars.
    float FillAmount() const { return _fill; }
    void SetFillAmount(float fill) { _fill = fill < 0 ? 0 : (fill > 1 ? 1 : fill); }

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color;
    float _fill = 1;
};

} // namespace platform
