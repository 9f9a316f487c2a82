#pragma once

#include <memory>

#include "core/Services/IRuntimeCacheService.h"
#include "screens/Panels/FlagToggle.h"

namespace Source::Scripts::Hacks {

// The developer switch between the default and the development game mode. The mode lasts for
// the run and is never saved.
class DevelopmentModeToggle final : public Panels::FlagToggle {
public:
    explicit DevelopmentModeToggle(platform::Toggle& toggle) : FlagToggle(toggle) {}

protected:
    void LookUpFlag() override;
    bool Flag() const override { return _runtimeCacheService->GameMode() == Services::GameMode::Development; }
    void SetFlag(bool on) override { _runtimeCacheService->SetGameMode(on ? Services::GameMode::Development : Services::GameMode::Default); }

private:
    std::shared_ptr<Services::IRuntimeCacheService> _runtimeCacheService;
};

} // namespace Source::Scripts::Hacks
