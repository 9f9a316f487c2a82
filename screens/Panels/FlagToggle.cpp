/*
 * Reads a game flag into its toggle on each showing and writes the player's flips back.
 */
#include "screens/Panels/FlagToggle.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Panels {

FlagToggle::FlagToggle(platform::Toggle& toggle) : _toggle(Reference(toggle)) {}

void FlagToggle::OnFirstFrame()
{
    LookUpFlag();
    _lookedUp = true;
    Follow();
}

void FlagToggle::OnActivate()
{
    // An activation before the first frame is skipped here; OnFirstFrame does that first Follow.
    if (_lookedUp)
        Follow();
}

void FlagToggle::Follow()
{
    platform::Toggle* toggle = _toggle.Get();
    if (!toggle)
        return;
    // Dropped before SetIsOn, so that displaying the flag cannot come back as a flip through
    // SetFlag.
    _valueChanged.Reset();
    toggle->SetIsOn(Flag());
    _valueChanged = toggle->ValueChanged().Subscribe([this](bool on) { SetFlag(on); });
}

} // namespace Source::Scripts::Panels
