/*
 * Turns the player's choice into the engine's mute and a stored 0 or 1.
 */
#include "core/Services/SoundSwitchService.h"

namespace Source::Scripts::Services {

void SoundSwitchService::ApplySaved(platform::Engine& engine, platform::Preferences& preferences)
{
    engine.SetSoundMuted(preferences.GetInt(SoundOffKey) == 1);
}

void SoundSwitchService::SetSoundOn(bool on)
{
    // The engine's mute is the current state; an unchanged choice writes nothing.
    if (on == IsSoundOn())
        return;
    _engine.SetSoundMuted(!on);
    _preferences.SetInt(SoundOffKey, on ? 0 : 1);
    _preferences.Flush();
}

} // namespace Source::Scripts::Services
