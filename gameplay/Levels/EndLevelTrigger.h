#pragma once

#include <memory>

#include "core/Services.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Player/Player.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Services {

// The finish line of a level map: the character touching it wins the level.
class EndLevelTrigger : public platform::Component {
protected:
    void OnFirstFrame() override { _endLevelService = Infrastructure::Services::Container().Single<IEndLevelService>(); }

    void OnTriggerEnter(platform::Collider2D& other) override
    {
        if (_endLevelService && other.Owner().GetComponent<Player::Player>())
            _endLevelService->WinLevel();
    }

private:
    std::shared_ptr<IEndLevelService> _endLevelService;
};

} // namespace Source::Scripts::Main::Services
