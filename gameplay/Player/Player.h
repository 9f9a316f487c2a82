#pragma once

#include <memory>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main::Services {
class IStartLevelService;
class IEndLevelService;
} // namespace Source::Scripts::Main::Services

namespace Source::Scripts::Main::Player {

class PlayerAppearance;

// The character: reports its trigger contacts and plays its run, win and death animations on
// whichever appearance is showing.
class Player : public platform::Component {
public:
    static constexpr std::string_view ContentTypeName = "Player";

    explicit Player(PlayerAppearance& appearance) : _playerAppearance(&appearance) {}

    platform::Event<platform::Collider2D&>& TriggerEntered() { return _triggerEntered; }
    // The animator of the appearance that is showing.
    platform::Animator* Animator() const { return _animator; }
    PlayerAppearance& Appearance() const { return *_playerAppearance; }

protected:
    void OnFirstFrame() override;
    void OnDeactivate() override;
    void OnTriggerEnter(platform::Collider2D& other) override { _triggerEntered.Raise(other); }

private:
    void OnAnimatorChanged(platform::Animator& shown);

    PlayerAppearance* _playerAppearance;
    platform::Animator* _animator = nullptr;
    std::shared_ptr<Services::IStartLevelService> _startLevelService;
    std::shared_ptr<Services::IEndLevelService> _endLevelService;
    platform::Event<platform::Collider2D&> _triggerEntered;
    platform::Subscription _levelStarted;
    platform::Subscription _levelEnded;
    platform::Subscription _animatorChanged;
};

} // namespace Source::Scripts::Main::Player
