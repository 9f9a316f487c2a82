#pragma once

#include <memory>
#include <string>

#include "core/SharedArray.h"
#include "platform/DateTime.h"
#include "platform/Sprite.h"

namespace Source::Scripts::Menu::Data {

// A promo code of the brand: found in a level, listed in the menu, copied by the player.
class PromoCodeData {
public:
    OptionalString Id;
    OptionalString Value;
    platform::DateTime ExpireDate;
    OptionalString ExternalLink;
    OptionalString Description;
    // The picture shown with the code, loaded at run time.
    std::shared_ptr<platform::Sprite> Image;

    std::string ToString() const;
};

} // namespace Source::Scripts::Menu::Data
