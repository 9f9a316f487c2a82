#include "gameplay/Pickups/Coin.h"

namespace Source::Scripts::Main {

void Coin::SetRemoval(bool instant)
{
    if (_instantRemoval)
        _instantRemoval->SetEnabled(instant);
    if (_flight)
        _flight->SetEnabled(!instant);
}

void Coin::AdjustPickRadius(float newRadius)
{
    if (newRadius < PickRadius())
        SetRemoval(true);
    else if (newRadius > PickRadius())
        SetRemoval(false);
    _collider->SetRadius(newRadius);
}

} // namespace Source::Scripts::Main
