#pragma once

#include "core/Services/ISoundSwitchService.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace Source::Scripts::Services {

// Keeps the switch in the device's preferences and silences the engine's sound card by it.
// The engine and the preferences outlive the service.
class SoundSwitchService final : public ISoundSwitchService {
public:
    // 1 when the player switched the sound off; a device that never switched has no entry.
    static constexpr const char* SoundOffKey = "SoundOff";

    SoundSwitchService(platform::Engine& engine, platform::Preferences& preferences) : _engine(engine), _preferences(preferences) {}

    // Silences the engine if the player switched the sound off on an earlier run.
    static void ApplySaved(platform::Engine& engine, platform::Preferences& preferences);

    bool IsSoundOn() const override { return !_engine.SoundMuted(); }
    // Applies at once and writes the preferences; a write that fails is logged, and the choice
    // holds for this run.
    void SetSoundOn(bool on) override;

private:
    platform::Engine& _engine;
    platform::Preferences& _preferences;
};

} // namespace Source::Scripts::Services
