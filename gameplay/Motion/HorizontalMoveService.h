/*
 * Supplies the run speed from the player's tuning record, which must exist when the service is
 * built.
 */
#pragma once

#include <memory>

#include "core/Configs/PlayerData.h"
#include "gameplay/Levels/MissingTuningError.h"
#include "gameplay/Motion/IHorizontalMoveService.h"

namespace Source::Scripts::Main::Services {

class HorizontalMoveService final : public IHorizontalMoveService {
public:
    explicit HorizontalMoveService(std::shared_ptr<Configs::PlayerData> playerData) : _playerData(std::move(playerData))
    {
        // Checks the member, because the parameter has been moved from by this point.
        Levels::MissingTuningError::ThrowIfMissing(_playerData, "PlayerData");
    }
    // Read from the shared record at each call, so a change to the record takes effect at once.
    float Velocity() const override { return _playerData->MoveSpeed; }

private:
    std::shared_ptr<Configs::PlayerData> _playerData;
};

} // namespace Source::Scripts::Main::Services
