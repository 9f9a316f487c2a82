/*
 * Points an on-demand sprite at held pixels; null keeps the last known size.
 */
#include "platform/Sprite.h"

#include "platform/Texture.h"

namespace platform {

void Sprite::ShowHeld(const std::shared_ptr<Texture>& texture)
{
    _held = texture;
    if (texture) {
        _width = texture->Width();
        _height = texture->Height();
    }
}

} // namespace platform
