#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"

namespace Source::Scripts::Menu {

// A place's badge: the places that have a badge picture show it, the others their number.
class LeaderboardPlaceIcon final : public platform::Component {
public:
    struct Parts {
        // Both on objects of their own: one of the two is shown at a time.
        platform::Image* Image = nullptr;
        platform::TextLabel* AlternativeText = nullptr;
        // Entry i is the badge of place i + 1.
        std::vector<std::shared_ptr<platform::Sprite>> PlaceSprites;
    };

    explicit LeaderboardPlaceIcon(Parts parts);

    // Places start at 1.
    void ShowByPlace(std::int32_t place);

private:
    platform::Handle<platform::Image> _image;
    platform::Handle<platform::TextLabel> _alternativeText;
    std::vector<std::shared_ptr<platform::Sprite>> _placeSprites;
};

} // namespace Source::Scripts::Menu
