#pragma once

#include <stdexcept>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "screens/Panels/IPanel.h"
#include "screens/Panels/PanelType.h"
#include "screens/Panels/SwitchablePanel.h"

namespace Source::Scripts::Panels {

// Switches a scene's panels by type: one alone (every other closed first) or on top of what is
// open. It only tracks what it opened itself; panels the scene shows on its own are left alone.
class PanelsHub : public platform::Component {
public:
    // The scene's panel of that type, or null when the scene has none. A value outside
    // PanelType is a programming error (std::invalid_argument, "Panel of type '{0}' was not
    // presented").
    virtual IPanel* GetPanelByType(PanelType type) = 0;
    // Closes every panel the hub opened; one opened twice keeps one record.
    virtual void CloseAll();
    // Closes every open panel, then opens the one of that type (if the scene has it).
    virtual void OpenSingle(PanelType type);
    // Opens the panel of that type over what is open, again if it is already open.
    virtual void OpenAdditive(PanelType type);
    // Closes the panel of that type if the hub opened it; otherwise nothing runs.
    void Close(PanelType type);

    // The panels opened and not yet closed, in opening order, with repeats.
    std::vector<IPanel*> OpenedPanels() const;

protected:
    static std::invalid_argument NotPresented(PanelType type);

private:
    void Open(PanelType type);
    void Close(IPanel* panel);

    std::vector<platform::Handle<SwitchablePanel>> _openedPanels;
};

} // namespace Source::Scripts::Panels
