#pragma once

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Infrastructure {

// The screen shown while the game loads: the character, running in the start-up scene and in
// its loading pose during a scene switch, and a text. It plays by itself before its first frame.
class LoadingScreen final : public platform::Component {
public:
    struct Parts {
        // Drives the character with the player's animation parameters.
        platform::Animator* Animator = nullptr;
        // On an object of its own: shown while playing.
        platform::TextLabel* Text = nullptr;
    };

    explicit LoadingScreen(const Parts& parts);

    // Shows the text and lets the character move.
    void Play();
    // Hides the text and freezes the character on its current frame.
    void Stop();

protected:
    void OnFirstFrame() override { Play(); }

private:
    platform::Handle<platform::Animator> _animator;
    platform::Handle<platform::TextLabel> _text;
};

} // namespace Source::Scripts::Infrastructure
