#pragma once

#include <memory>

#include "core/Services/IRuntimeCacheService.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Hacks {

// The developer switch between the default and the development game mode. The mode lasts for
// the run and is never saved; the toggle mirrors it when it first shows.
class DevelopmentModeToggle final : public platform::Component {
public:
    explicit DevelopmentModeToggle(platform::Toggle& toggle);

protected:
    void OnFirstFrame() override;
    // The toggle switches the mode while shown, from the first frame on.
    void OnActivate() override;
    void OnDeactivate() override { _valueChanged.Reset(); }

private:
    void Follow();

    platform::Handle<platform::Toggle> _toggle;
    std::shared_ptr<Services::IRuntimeCacheService> _runtimeCacheService;
    platform::Subscription _valueChanged;
};

} // namespace Source::Scripts::Hacks
