#pragma once

#include <memory>

#include "core/Services/ISoundSwitchService.h"
#include "screens/Panels/FlagToggle.h"

namespace Source::Scripts::Main::UI {

// The sound switch on the menu's home view and on the pause panel: on while sound plays.
class SoundToggle final : public Panels::FlagToggle {
public:
    explicit SoundToggle(platform::Toggle& toggle) : FlagToggle(toggle) {}

protected:
    void LookUpFlag() override;
    bool Flag() const override { return _soundSwitch->IsSoundOn(); }
    void SetFlag(bool on) override { _soundSwitch->SetSoundOn(on); }

private:
    std::shared_ptr<Services::ISoundSwitchService> _soundSwitch;
};

} // namespace Source::Scripts::Main::UI
