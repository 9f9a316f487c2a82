/*
 * Passes the player's trigger contacts on through an event of its own, so listeners need not hold
 * the player.
 */
#pragma once

#include "gameplay/Levels/ITriggerService.h"
#include "gameplay/Player/Player.h"

namespace Source::Scripts::Main::Services {

class TriggerService final : public ITriggerService {
public:
    explicit TriggerService(Player::Player& player)
    {
        _relay = player.TriggerEntered().Subscribe([this](platform::Collider2D& other) { _triggerEntered.Raise(other); });
    }

    platform::Event<platform::Collider2D&>& TriggerEntered() override { return _triggerEntered; }

private:
    platform::Event<platform::Collider2D&> _triggerEntered;
    // Declared after the event, so it is destroyed first and nothing is relayed into an event
    // already gone.
    platform::Subscription _relay;
};

} // namespace Source::Scripts::Main::Services
