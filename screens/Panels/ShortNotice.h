#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Panels {

// A short word of feedback ("Скопировано") that shows for a moment after an action and goes
// by itself; shown again while still up, it stays its full time from then. It keeps time on the
// real clock, so a paused level does not hold it up.
class ShortNotice final : public platform::Component {
public:
    struct Parts {
        // Shown and hidden; the notice itself sits on an object that stays active.
        platform::SceneObject* Text = nullptr;
        float Seconds = 1.5f;
    };

    explicit ShortNotice(const Parts& parts);

    void Show();

protected:
    void OnFrame() override;

private:
    platform::Handle<platform::SceneObject> _text;
    float _seconds;
    double _hideAt = 0;
};

} // namespace Source::Scripts::Panels
