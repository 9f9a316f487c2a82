/*
 * Picks a coin's removal behaviour by comparing each new pick radius with the current one.
 */
#include "gameplay/Pickups/Coin.h"

#include "gameplay/Other/HandleOf.h"

namespace Source::Scripts::Main {

Coin::Coin(platform::CircleCollider2D& collider, Other::DestroyOnTriggerEnter* instantRemoval, Other::MoveAndDestroyOnTriggerEnter* flight)
    : _collider(&collider), _instantRemoval(Other::HandleOf(instantRemoval)), _flight(Other::HandleOf(flight))
{
}

void Coin::SetRemoval(bool instant)
{
    if (auto* removal = _instantRemoval.Get())
        removal->SetActive(instant);
    if (auto* flight = _flight.Get())
        flight->SetActive(!instant);
}

void Coin::AdjustPickRadius(float newRadius)
{
    // The old radius is still on the collider here, so it is replaced last. From 1, a radius of 3
    // selects the flight; a repeated 3 changes nothing.
    if (newRadius < PickRadius())
        SetRemoval(true);
    else if (newRadius > PickRadius())
        SetRemoval(false);
    _collider->SetRadius(newRadius);
}

} // namespace Source::Scripts::Main
