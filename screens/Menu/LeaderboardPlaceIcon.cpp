#include "screens/Menu/LeaderboardPlaceIcon.h"

#include <string>

#include "platform/SceneObject.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

using Panels::Reference;

LeaderboardPlaceIcon::LeaderboardPlaceIcon(Parts parts)
    : _image(Reference(parts.Image, "The place badge's image"))
    , _alternativeText(Reference(parts.AlternativeText, "The place badge's number"))
    , _placeSprites(std::move(parts.PlaceSprites))
{
}

void LeaderboardPlaceIcon::ShowByPlace(std::int32_t place)
{
    platform::Image* image = _image.Get();
    platform::TextLabel* text = _alternativeText.Get();
    // A place below 1 has no badge of its own and is written out like any other.
    const bool hasBadge = place >= 1 && static_cast<std::size_t>(place) <= _placeSprites.size();
    if (hasBadge) {
        if (image) {
            image->SetSprite(_placeSprites[static_cast<std::size_t>(place - 1)]);
            image->Owner().SetActive(true);
        }
        if (text)
            text->Owner().SetActive(false);
    } else {
        if (image)
            image->Owner().SetActive(false);
        if (text) {
            // No place is known (the back end was not reached): a dash.
            text->SetText(place >= 1 ? std::to_string(place) : "—");
            text->Owner().SetActive(true);
        }
    }
}

} // namespace Source::Scripts::Menu
