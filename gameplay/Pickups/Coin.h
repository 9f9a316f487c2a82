#pragma once

#include "platform/Component.h"
#include "platform/Physics.h"

namespace Source::Scripts::Main {

// A coin of a level map: its trigger circle is its pick radius. A coin picked with the
// normal radius vanishes at once; with a widened radius it flies to the character. The two
// removal behaviours are components on the coin; either may be absent.
class Coin : public platform::Component {
public:
    static constexpr std::string_view ContentTypeName = "Coin";

    Coin(platform::CircleCollider2D& collider, platform::Component* instantRemoval, platform::Component* flight)
        : _collider(&collider), _instantRemoval(instantRemoval), _flight(flight)
    {
    }

    platform::CircleCollider2D& Collider() const { return *_collider; }
    float PickRadius() const { return _collider->Radius(); }
    // A smaller radius brings back the instant removal, a larger one the flight.
    void AdjustPickRadius(float newRadius);

protected:
    void OnFirstFrame() override { SetRemoval(true); }

private:
    void SetRemoval(bool instant);

    platform::CircleCollider2D* _collider;
    platform::Component* _instantRemoval;
    platform::Component* _flight;
};

} // namespace Source::Scripts::Main
