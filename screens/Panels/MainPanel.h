#pragma once

#include "platform/Component.h"
#include "screens/Panels/ICloseablePanel.h"

namespace Source::Scripts::Panels {

// The menu's home view. Not a switchable panel: the menu hub never records it, and shows or
// hides its object directly so that it stays beneath whatever panel is open.
class MainPanel : public platform::Component, public ICloseablePanel {
public:
    // Deactivates the panel's object.
    void Close() override;
};

} // namespace Source::Scripts::Panels
