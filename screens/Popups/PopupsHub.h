#pragma once

#include <stdexcept>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "screens/Popups/IPopup.h"
#include "screens/Popups/ParametrizedPopupType.h"
#include "screens/Popups/Popup.h"
#include "screens/Popups/SimplePopupType.h"

namespace Source::Scripts::Popups {

// Stacks a scene's popups over one shared dimming background. The background is shown while
// any popup the hub showed is still up; any of the scene's close buttons hides the popup shown
// last. The same popup shown twice needs two closes.
class PopupsHub : public platform::Component {
public:
    // The scene's popup of that type, or null when the scene has none. A value the hub does
    // not list is a programming error (std::invalid_argument, "Popup of type '{0}' was not
    // presented").
    virtual IPopup* GetPopupByType(SimplePopupType type) = 0;
    virtual IPopup* GetPopupByType(ParametrizedPopupType type) = 0;

    // Shows the popup of that type if it is one shown without data.
    void Show(SimplePopupType type);
    // Shows the popup of that type with the value if it shows values of exactly this type;
    // otherwise (no such popup, or one for another type) nothing happens.
    template <class TData>
    void Show(ParametrizedPopupType type, TData data)
    {
        auto* popup = dynamic_cast<Popup<TData>*>(GetPopupByType(type));
        if (!popup)
            return;
        ShowBackground();
        popup->Show(std::move(data));
        Record(*popup);
    }

    // Hides the popup of that type if it is shown; one shown twice keeps one record.
    void Hide(SimplePopupType type);
    void Hide(ParametrizedPopupType type);
    void HideAll();

    // What a close button does: hides the popup shown last. With none shown it is a
    // programming error (std::runtime_error, "Has no popup to close") and nothing changes.
    void CloseTopPopup();

    // The popups shown and not yet hidden, in showing order, with repeats.
    std::vector<IPopup*> ActivePopups() const;

protected:
    PopupsHub(platform::SceneObject* popupBackground, const std::vector<platform::Button*>& popupCloseButtons);

    // The close buttons work while the hub is active.
    void OnActivate() override;
    void OnDeactivate() override;

    // After a close button has hidden the top popup.
    virtual void OnPopupClosed(IPopup& /*popup*/) {}

    static std::invalid_argument NotPresented(SimplePopupType type);
    static std::invalid_argument NotPresented(ParametrizedPopupType type);

private:
    struct Entry {
        IPopup* popup;
        // Tells whether the popup still exists.
        platform::Handle<platform::Component> component;
    };

    void ShowBackground();
    void Record(platform::Component& popup);
    void Hide(IPopup* popup);
    void DropDestroyed();

    platform::Handle<platform::SceneObject> _popupBackground;
    std::vector<platform::Handle<platform::Button>> _popupCloseButtons;
    std::vector<Entry> _activePopups;
    std::vector<platform::Subscription> _closeClicks;
};

} // namespace Source::Scripts::Popups
