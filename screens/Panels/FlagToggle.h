#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Panels {

// A toggle bound to one flag of the game: it shows the flag whenever it is shown (something
// else may have changed it meanwhile) and sets it when the player flips it. The flag's owner is
// looked up at the first frame; before it the toggle changes nothing.
class FlagToggle : public platform::Component {
protected:
    explicit FlagToggle(platform::Toggle& toggle);

    // Finds the flag's owner in the service container.
    virtual void LookUpFlag() = 0;
    virtual bool Flag() const = 0;
    virtual void SetFlag(bool on) = 0;

    void OnFirstFrame() final;
    void OnActivate() final;
    void OnDeactivate() final { _valueChanged.Reset(); }

private:
    void Follow();

    platform::Handle<platform::Toggle> _toggle;
    bool _lookedUp = false;
    platform::Subscription _valueChanged;
};

} // namespace Source::Scripts::Panels
