/*
 * Looks up the sound service, which Flag and SetFlag need before either runs.
 */
#include "screens/Main/UI/SoundToggle.h"

#include "core/Services.h"

namespace Source::Scripts::Main::UI {

void SoundToggle::LookUpFlag() { _soundSwitch = Infrastructure::Services::Container().Single<Services::ISoundSwitchService>(); }

} // namespace Source::Scripts::Main::UI
