#pragma once

#include "gameplay/Other/DestroyOnTriggerEnter.h"
#include "gameplay/Other/MoveAndDestroyOnTriggerEnter.h"
#include "platform/Handle.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main {

// A coin of a level map: its trigger circle is its pick radius. A coin picked with the
// normal radius vanishes at once; with a widened radius it flies to the character. The two
// removal behaviours are components on the coin, and exactly one of them is active; either
// may be absent.
class Coin : public platform::Component {
public:
    static constexpr std::string_view ContentTypeName = "Coin";

    Coin(platform::CircleCollider2D& collider, Other::DestroyOnTriggerEnter* instantRemoval, Other::MoveAndDestroyOnTriggerEnter* flight);

    platform::CircleCollider2D& Collider() const { return *_collider; }
    float PickRadius() const { return _collider->Radius(); }
    // A smaller radius brings back the instant removal, a larger one the flight.
    void AdjustPickRadius(float newRadius);

protected:
    void OnFirstFrame() override { SetRemoval(true); }

private:
    void SetRemoval(bool instant);

    platform::CircleCollider2D* _collider;
    platform::Handle<Other::DestroyOnTriggerEnter> _instantRemoval;
    platform::Handle<Other::MoveAndDestroyOnTriggerEnter> _flight;
};

} // namespace Source::Scripts::Main
