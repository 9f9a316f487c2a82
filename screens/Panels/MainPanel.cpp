/*
 * Closes the home view by deactivating the object that carries it.
 */
#include "screens/Panels/MainPanel.h"

#include "platform/SceneObject.h"

namespace Source::Scripts::Panels {

void MainPanel::Close()
{
    Owner().SetActive(false);
}

} // namespace Source::Scripts::Panels
