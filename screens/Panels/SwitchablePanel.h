#pragma once

#include "platform/Component.h"
#include "screens/Panels/ICloseablePanel.h"
#include "screens/Panels/IPanel.h"

namespace Source::Scripts::Panels {

// A panel that is shown by activating its own object. Derived panels fill themselves in
// OnOpen, which runs with the object already active.
class SwitchablePanel : public platform::Component, public IPanel, public ICloseablePanel {
public:
    // Activates the panel's object (it scales and fades in), then runs OnOpen.
    void Open();
    // Deactivates the panel's object (it is left drawn closing for a moment), then runs OnClose.
    void Close() final;

protected:
    virtual void OnOpen() {}
    virtual void OnClose() {}
};

} // namespace Source::Scripts::Panels
