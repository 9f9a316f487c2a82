/*
 * Copies the animator's current sprite into the image on each frame; both are held by handles, and
 * nothing happens once either is gone.
 */
#include "screens/Scenes/AnimatedImage.h"

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Scenes {

AnimatedImage::AnimatedImage(platform::Animator& animator, platform::Image& image)
    : _animator(Panels::Reference(animator)), _image(Panels::Reference(image))
{
}

void AnimatedImage::OnFrame()
{
    platform::Animator* animator = _animator.Get();
    platform::Image* image = _image.Get();
    if (!animator || !image)
        return;
    // With no current sprite the image keeps its last one.
    if (auto sprite = animator->CurrentSprite())
        image->SetSprite(std::move(sprite));
}

} // namespace Source::Scripts::Scenes
