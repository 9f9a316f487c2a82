#pragma once

#include <cstddef>
#include <utility>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"

namespace platform {

// A simple animation that game code plays and stops: one sprite clip shown on the image or the
// sprite renderer of its object while it plays (a countdown's pulse, a glint). Unlike an
// animator it has no states or parameters.
class ClipAnimation : public Component {
public:
    explicit ClipAnimation(AnimationClip clip = {}) : _clip(std::move(clip)) {}

    const AnimationClip& Clip() const { return _clip; }
    // Plays the clip from its first frame.
    void Play()
    {
        _playing = true;
        _time = 0;
        ShowFrame();
    }
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }

protected:
    void OnFrame() override
    {
        if (!_playing)
            return;
        _time += GetEngine().Time().DeltaTime();
        ShowFrame();
    }

private:
    void ShowFrame()
    {
        if (_clip.frames.empty())
            return;
        const auto count = static_cast<long long>(_clip.frames.size());
        long long frame = static_cast<long long>(_time * _clip.framesPerSecond);
        frame = _clip.loop ? frame % count : (frame < count - 1 ? frame : count - 1);
        const auto& sprite = _clip.frames[static_cast<std::size_t>(frame)];
        if (auto* image = Owner().GetComponent<Image>())
            image->SetSprite(sprite);
        else if (auto* renderer = Owner().GetComponent<SpriteRenderer>())
            renderer->SetSprite(sprite);
    }

    AnimationClip _clip;
    bool _playing = false;
    double _time = 0;
};

} // namespace platform
