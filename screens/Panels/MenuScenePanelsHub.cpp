/*
 * Maps panel types to the menu's panels and ties the home view to the base hub's opening and
 * closing. OpenSingle hides the home view, then the base version calls this class's CloseAll,
 * which shows it again before the new panel opens.
 */
#include "screens/Panels/MenuScenePanelsHub.h"

#include "platform/SceneObject.h"
#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Panels {

MenuScenePanelsHub::MenuScenePanelsHub(const Parts& parts)
    : _mainPanel(Reference(parts.MainPanel, "The menu's home view"))
    , _infoPanel(Reference(parts.InfoPanel, "The menu's help panel"))
    , _levelsPanel(Reference(parts.LevelsPanel, "The menu's level list"))
    , _promoCodesPanel(Reference(parts.PromoCodesPanel, "The menu's promo code panel"))
{
}

IPanel* MenuScenePanelsHub::GetPanelByType(PanelType type)
{
    switch (type) {
    case PanelType::Info: return _infoPanel.Get();
    case PanelType::Levels: return _levelsPanel.Get();
    case PanelType::Promocodes: return _promoCodesPanel.Get();
    // Null makes the base hub open or close nothing for these types.
    case PanelType::Leaderboard:
    case PanelType::EndLevel:
    case PanelType::Pause:
    case PanelType::Ending: return nullptr;
    }
    throw NotPresented(type);
}

void MenuScenePanelsHub::CloseAll()
{
    PanelsHub::CloseAll();
    // A panel's OnClose may open another through the hub, so a record can remain here; the home
    // view is then left as it was.
    if (OpenedPanels().empty())
        SetMainPanelShown(true);
}

void MenuScenePanelsHub::OpenSingle(PanelType type)
{
    SetMainPanelShown(false);
    PanelsHub::OpenSingle(type);
}

void MenuScenePanelsHub::SetMainPanelShown(bool shown)
{
    if (MainPanel* mainPanel = _mainPanel.Get())
        mainPanel->Owner().SetActive(shown);
}

} // namespace Source::Scripts::Panels
