/*
 * Turns a share into sprites by counting the whole icons it covers.
 */
#include "screens/Main/UI/IconRow.h"

#include <cmath>

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

IconRow::IconRow(const std::vector<platform::Image*>& images, std::shared_ptr<platform::Sprite> full, std::shared_ptr<platform::Sprite> lost)
    : _full(std::move(full)), _lost(std::move(lost))
{
    for (platform::Image* image : images)
        _images.push_back(Panels::Reference(image, "An icon of the row"));
}

void IconRow::Display(float fill) const
{
    // In single precision, as the shares are: 3 icons at 2/3 give exactly 2 full.
    const float fullIcons = std::floor(static_cast<float>(_images.size()) * fill);
    // An image that is gone is skipped but still counts in the size, so the others keep their
    // places. Five icons at 0.5 give floor(2.5) = 2, so icons 0 and 1 are full.
    for (std::size_t i = 0; i < _images.size(); ++i)
        if (platform::Image* image = _images[i].Get())
            image->SetSprite(static_cast<float>(i) < fullIcons ? _full : _lost);
}

} // namespace Source::Scripts::Main::UI
