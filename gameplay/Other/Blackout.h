#pragma once

#include <vector>

#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/SpriteRenderer.h"

namespace Source::Scripts::Main::Other {

// Sprites that fade the level to black and back (the revive). A new fade replaces the one that
// runs and starts from its own beginning, not from where the other had got to.
class Blackout : public platform::Component {
public:
    Blackout(float transitionTime, const std::vector<platform::SpriteRenderer*>& sprites);

    // Fades in, from alpha 0 to 1.
    void Show();
    // Fades out, from alpha 1 to 0.
    void Hide();
    float TransitionTime() const { return _transitionTime; }

private:
    void StartTransition(float from, float to);
    static platform::Routine Transition(platform::Handle<Blackout> self, float from, float to, float duration);
    void SetAlpha(float alpha);

    float _transitionTime;
    std::vector<platform::Handle<platform::SpriteRenderer>> _sprites;
    platform::RoutineHandle _transition;
};

} // namespace Source::Scripts::Main::Other
