#pragma once

#include "screens/Panels/SwitchablePanel.h"

namespace Source::Scripts::Panels {

// The level's pause screen. Pausing and resuming belong to the level scene's hub, which opens
// and closes this panel.
class PausePanel final : public SwitchablePanel {
};

} // namespace Source::Scripts::Panels
