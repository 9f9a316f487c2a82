#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Pickups/ICoinsCollectService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Hacks {

// Developer buttons of the level scene that end the level at once: a win with every coin of
// the level, a win without adding coins, or a loss. The end-of-level service ignores them
// before the level has started and after it has ended.
class SkipLevelButtons final : public platform::Component {
public:
    struct Parts {
        platform::Button* WinLevelButton = nullptr;
        platform::Button* WinWithoutCoinsButton = nullptr;
        platform::Button* LoseLevelButton = nullptr;
        // How many coins the map of the level being played places (the level scene's boot
        // object knows its level).
        std::function<std::int32_t()> PlacedCoinsAmount;
    };

    explicit SkipLevelButtons(Parts parts);

protected:
    void OnFirstFrame() override;
    // The buttons work while shown, from the first frame on.
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void Follow();
    void WinLevel();

    platform::Handle<platform::Button> _winLevelButton;
    platform::Handle<platform::Button> _winWithoutCoinsButton;
    platform::Handle<platform::Button> _loseLevelButton;
    std::function<std::int32_t()> _placedCoinsAmount;
    std::shared_ptr<Main::Services::IEndLevelService> _endLevelService;
    std::shared_ptr<Main::Services::ICoinsCollectService> _coinsCollectService;
    platform::Subscription _winClick;
    platform::Subscription _winWithoutCoinsClick;
    platform::Subscription _loseClick;
};

} // namespace Source::Scripts::Hacks
