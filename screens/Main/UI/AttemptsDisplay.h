#pragma once

#include <memory>
#include <vector>

#include "gameplay/Levels/IEndLevelService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "screens/Main/UI/IconRow.h"

namespace Source::Scripts::Main::UI {

// The attempts left in the level as a row of icons, all full at the start.
class AttemptsDisplay final : public platform::Component {
public:
    struct Parts {
        std::vector<platform::Image*> AttemptsImages;
        std::shared_ptr<platform::Sprite> AttemptFull;
        std::shared_ptr<platform::Sprite> AttemptLost;
    };

    explicit AttemptsDisplay(const Parts& parts) : _attemptsRow(parts.AttemptsImages, parts.AttemptFull, parts.AttemptLost) {}

protected:
    // The level's services exist by the first frame; the subscription lasts as long as the
    // display, which ends with the level scene.
    void OnFirstFrame() override;

private:
    IconRow _attemptsRow;
    std::shared_ptr<Services::IEndLevelService> _endLevelService;
    platform::Subscription _attemptSpent;
};

} // namespace Source::Scripts::Main::UI
