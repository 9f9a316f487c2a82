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
    // A picture that is seamless across its width (a backdrop) is laid side by side along its
    // rectangle at the rectangle's height, one copy in the middle, instead of being stretched:
    // a wider screen shows more of the scenery, never a wider one.
    bool RepeatsAcross() const { return _repeatsAcross; }
    void SetRepeatsAcross(bool repeats) { _repeatsAcross = repeats; }

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color;
    float _fill = 1;
    bool _repeatsAcross = false;
};

} // namespace platform
