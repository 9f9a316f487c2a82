#include "platform/Screen.h"

#include <algorithm>

#include "platform/SpriteRenderer.h"

namespace platform {

static_assert(Screen::ViewHeight * Camera::PixelsPerUnit == Screen::ReferenceHeight, "the world's view is as high as the reference canvas");

ScreenFit Screen::Fit(float width, float height)
{
    if (!(width > 0 && height > 0))
        return Fit(ReferenceWidth, ReferenceHeight);
    // The shape shown: the screen's own, or the nearest the game fills.
    const float shape = std::clamp(width / height, NarrowestAspect, WidestAspect);
    // The reference canvas whole, widened or heightened to that shape.
    ScreenFit fit;
    fit.visible.width = std::max(ReferenceWidth, ReferenceHeight * shape);
    fit.visible.height = std::max(ReferenceHeight, ReferenceWidth / shape);
    fit.visible.x = (ReferenceWidth - fit.visible.width) / 2;
    fit.visible.y = (ReferenceHeight - fit.visible.height) / 2;
    fit.scale = std::min(width / fit.visible.width, height / fit.visible.height);
    fit.offset = {(width - fit.visible.width * fit.scale) / 2, (height - fit.visible.height * fit.scale) / 2};
    return fit;
}

} // namespace platform
