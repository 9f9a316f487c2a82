#pragma once

#include <memory>
#include <vector>

#include "platform/Handle.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"

namespace Source::Scripts::Main::UI {

// A row of icons for a share: with n icons the first floor(n * fill) are full and the rest
// lost, so anything short of a whole share already shows one icon lost.
class IconRow {
public:
    IconRow(const std::vector<platform::Image*>& images, std::shared_ptr<platform::Sprite> full, std::shared_ptr<platform::Sprite> lost);

    void Display(float fill) const;

private:
    std::vector<platform::Handle<platform::Image>> _images;
    std::shared_ptr<platform::Sprite> _full;
    std::shared_ptr<platform::Sprite> _lost;
};

} // namespace Source::Scripts::Main::UI
