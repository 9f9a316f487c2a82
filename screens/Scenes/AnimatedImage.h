#pragma once

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace Source::Scripts::Scenes {

// Shows an animator's current frame in an interface image, as a sprite renderer shows it in
// the world: the loading screen's running character is drawn over every scene.
class AnimatedImage final : public platform::Component {
public:
    AnimatedImage(platform::Animator& animator, platform::Image& image);

protected:
    void OnFrame() override;

private:
    platform::Handle<platform::Animator> _animator;
    platform::Handle<platform::Image> _image;
};

} // namespace Source::Scripts::Scenes
