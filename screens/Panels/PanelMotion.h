#pragma once

#include "platform/SceneObject.h"

namespace Source::Scripts::Panels {

// Shows the object (a panel, a popup, a dimming behind popups) with its opening: it scales up
// to its size about its middle and fades in; what covers the whole canvas only fades. Shown
// already, it stays as it is.
void ShowWithOpening(platform::SceneObject& object);
// Hides the object at once (it takes no more taps and its screens stop), and leaves it drawn
// closing for a moment, the opening played backwards.
void HideWithClosing(platform::SceneObject& object);

} // namespace Source::Scripts::Panels
