#pragma once

#include <memory>

#include "core/Configs/PlayerData.h"
#include "core/IService.h"

namespace Source::Scripts::Main::Services {

class IHorizontalMoveService : public virtual Infrastructure::IService {
public:
    // The run speed, world units per second.
    virtual float Velocity() const = 0;
};

class HorizontalMoveService final : public IHorizontalMoveService {
public:
    explicit HorizontalMoveService(std::shared_ptr<Configs::PlayerData> playerData) : _playerData(std::move(playerData)) {}
    float Velocity() const override { return _playerData->MoveSpeed; }

private:
    std::shared_ptr<Configs::PlayerData> _playerData;
};

} // namespace Source::Scripts::Main::Services
