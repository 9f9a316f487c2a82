/*
 * Pairs each motion of the owner's object with its hook, motion first, so overrides run after the
 * show or hide call.
 */
#include "screens/Panels/SwitchablePanel.h"

#include "platform/SceneObject.h"
#include "screens/Panels/PanelMotion.h"

namespace Source::Scripts::Panels {

void SwitchablePanel::Open()
{
    ShowWithOpening(Owner());
    OnOpen();
}

void SwitchablePanel::Close()
{
    HideWithClosing(Owner());
    OnClose();
}

} // namespace Source::Scripts::Panels
