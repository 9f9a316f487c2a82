#include "screens/Panels/PanelsHub.h"

#include <algorithm>

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Panels {

void PanelsHub::CloseAll()
{
    for (PanelType type : AllPanelTypes)
        Close(GetPanelByType(type));
}

void PanelsHub::OpenSingle(PanelType type)
{
    // The scene hub's own CloseAll runs here (the menu's shows its home view again).
    CloseAll();
    Open(type);
}

void PanelsHub::OpenAdditive(PanelType type)
{
    Open(type);
}

void PanelsHub::Open(PanelType type)
{
    // Only switchable panels are opened and recorded; a scene without this panel opens nothing.
    auto* panel = dynamic_cast<SwitchablePanel*>(GetPanelByType(type));
    if (!panel)
        return;
    panel->Open();
    // Records of panels destroyed since are dropped here, so the list does not grow with them.
    std::erase_if(_openedPanels, [](const auto& entry) { return !entry.Exists(); });
    _openedPanels.push_back(Reference(*panel));
}

void PanelsHub::Close(PanelType type)
{
    Close(GetPanelByType(type));
}

void PanelsHub::Close(IPanel* panel)
{
    auto* switchable = dynamic_cast<SwitchablePanel*>(panel);
    if (!switchable)
        return;
    const auto recordOf = [&] {
        return std::find_if(_openedPanels.begin(), _openedPanels.end(), [&](const auto& entry) { return entry.Get() == switchable; });
    };
    if (recordOf() == _openedPanels.end())
        return;
    switchable->Close();
    // Looked up again: the panel's OnClose may have opened or closed panels through the hub.
    if (const auto record = recordOf(); record != _openedPanels.end())
        _openedPanels.erase(record);
}

std::vector<IPanel*> PanelsHub::OpenedPanels() const
{
    std::vector<IPanel*> opened;
    for (const auto& entry : _openedPanels)
        if (SwitchablePanel* panel = entry.Get())
            opened.push_back(panel);
    return opened;
}

std::invalid_argument PanelsHub::NotPresented(PanelType type)
{
    return std::invalid_argument("Panel of type '" + ToString(type) + "' was not presented");
}

} // namespace Source::Scripts::Panels
