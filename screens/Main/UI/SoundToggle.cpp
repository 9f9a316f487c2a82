#include "screens/Main/UI/SoundToggle.h"

#include "core/Services.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {

SoundToggle::SoundToggle(platform::Toggle& toggle) : _toggle(Panels::Reference(toggle)) {}

void SoundToggle::OnFirstFrame()
{
    _soundSwitch = Infrastructure::Services::Container().Single<Services::ISoundSwitchService>();
    Follow();
}

void SoundToggle::OnActivate()
{
    // Before the first frame the switch has not been looked up.
    if (_soundSwitch)
        Follow();
}

void SoundToggle::Follow()
{
    platform::Toggle* toggle = _toggle.Get();
    if (!toggle)
        return;
    _valueChanged.Reset();
    toggle->SetIsOn(_soundSwitch->IsSoundOn());
    _valueChanged = toggle->ValueChanged().Subscribe([this](bool on) { _soundSwitch->SetSoundOn(on); });
}

} // namespace Source::Scripts::Main::UI
