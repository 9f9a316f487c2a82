#pragma once

#include <memory>

#include "core/ICoroutineRunner.h"
#include "gameplay/Background/IBackgroundScrollService.h"
#include "gameplay/Bonuses/IBonusService.h"
#include "gameplay/Levels/IEndLevelService.h"
#include "gameplay/Levels/LevelMap.h"
#include "gameplay/Motion/IJumpService.h"
#include "gameplay/Motion/IPlayerMoveService.h"
#include "gameplay/Other/Blackout.h"
#include "gameplay/Player/Player.h"
#include "gameplay/Services/IMusicService.h"
#include "gameplay/Services/IPauseService.h"
#include "gameplay/Services/IReviveService.h"
#include "gameplay/Services/ISoundService.h"
#include "platform/Handle.h"

namespace Source::Scripts::Main::Services {

// On an attempt spent with attempts left: freeze play, show the death, fade to black, put the
// character back at the spawn point with the backdrop and the bonus pick-ups reset, fade back,
// and let play go on after the countdown. The level's end stops a revive where it is.
class ReviveService final : public IReviveService, public std::enable_shared_from_this<ReviveService> {
public:
    // The pause between the death animation and the fade, and between the fade out and play.
    static constexpr double StepPauseSeconds = 0.3;

    struct Parameters {
        std::shared_ptr<IEndLevelService> EndLevelService;
        std::shared_ptr<IPauseService> PauseService;
        std::shared_ptr<Bonuses::IBonusService> BonusService;
        std::shared_ptr<IJumpService> JumpService;
        std::shared_ptr<IBackgroundScrollService> BackgroundScrollService;
        platform::Handle<platform::SceneObject> PlayerSpawnPoint;
        platform::Handle<Player::Player> Player;
        platform::Handle<Other::Blackout> Blackout;
        platform::Handle<Levels::LevelMap> LevelMap;
        std::shared_ptr<Infrastructure::ICoroutineRunner> CoroutineRunner;
        std::shared_ptr<Scripts::Services::IMusicService> MusicService;
        std::shared_ptr<Scripts::Services::ISoundService> SoundService;
        std::shared_ptr<IPlayerMoveService> PlayerMoveService;
    };

    explicit ReviveService(Parameters parameters);
    ~ReviveService() override;
    ReviveService(const ReviveService&) = delete;
    ReviveService& operator=(const ReviveService&) = delete;

    bool IsReviving() const { return _revive.IsValid(); }

private:
    static platform::Routine Revive(std::weak_ptr<ReviveService> self, Parameters parameters);
    void StopRevive();

    Parameters _parameters;
    platform::RoutineHandle _revive;
    platform::Subscription _attemptSpent;
    platform::Subscription _levelEnded;
};

} // namespace Source::Scripts::Main::Services
