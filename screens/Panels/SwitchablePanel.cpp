#include "screens/Panels/SwitchablePanel.h"

#include "platform/SceneObject.h"

namespace Source::Scripts::Panels {

void SwitchablePanel::Open()
{
    Owner().SetActive(true);
    OnOpen();
}

void SwitchablePanel::Close()
{
    Owner().SetActive(false);
    OnClose();
}

} // namespace Source::Scripts::Panels
