#pragma once

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "screens/Panels/PanelMotion.h"
#include "screens/Popups/IPopup.h"

namespace Source::Scripts::Popups {

// A popup is shown by activating its own object and hidden by deactivating it. Popup<> is
// shown without data; Popup<TData> shows a value, and a popups hub shows it only for a value
// of exactly that type. Both open and close with a short scale and fade.
template <class TData = void>
class Popup : public platform::Component, public IPopup {
public:
    // Derived popups fill their content from the value, then run this to show themselves.
    virtual void Show(TData /*data*/) { Panels::ShowWithOpening(Owner()); }
    void Hide() final { Panels::HideWithClosing(Owner()); }
};

template <>
class Popup<void> : public platform::Component, public IPopup {
public:
    void Show() { Panels::ShowWithOpening(Owner()); }
    void Hide() final { Panels::HideWithClosing(Owner()); }
};

} // namespace Source::Scripts::Popups
