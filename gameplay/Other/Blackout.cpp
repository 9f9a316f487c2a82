/*
 * Fades a set of sprites with a routine that rewrites their alpha once a frame. Show and Hide both
 * go through StartTransition, which stops a running fade before it starts the next, so two fades
 * do not compete for the same sprites. The routine looks the blackout up again after each wait and
 * ends if it is gone.
 */
#include "gameplay/Other/Blackout.h"

#include "gameplay/Other/HandleOf.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace Source::Scripts::Main::Other {

Blackout::Blackout(float transitionTime, const std::vector<platform::SpriteRenderer*>& sprites) : _transitionTime(transitionTime)
{
    for (platform::SpriteRenderer* sprite : sprites)
        _sprites.push_back(HandleOf(sprite));
}

void Blackout::Show() { StartTransition(0, 1); }

void Blackout::Hide() { StartTransition(1, 0); }

void Blackout::StartTransition(float from, float to)
{
    if (_transition.IsValid())
        StopRoutine(_transition);
    _transition = {};
    _transition = StartRoutine(Transition(HandleOf(*this), from, to, _transitionTime));
}

void Blackout::SetAlpha(float alpha)
{
    for (const auto& handle : _sprites)
        if (platform::SpriteRenderer* sprite = handle.Get()) {
            platform::Color color = sprite->GetColor();
            color.a = alpha;
            sprite->SetColor(color);
        }
}

// Runs on the blackout's own object and ends with it.
platform::Routine Blackout::Transition(platform::Handle<Blackout> self, float from, float to, float duration)
{
    Blackout* blackout = self.Get();
    if (!blackout)
        co_return;
    const platform::GameTime& time = blackout->GetEngine().Time();
    blackout->SetAlpha(from);
    float elapsed = 0;
    while (elapsed < duration) {
        // A fade from 1 to 0 over 0.5 s stands at 0.6 after 0.2 s.
        blackout->SetAlpha(from + (to - from) * elapsed / duration);
        co_await platform::EndOfFrame();
        if (!(blackout = self.Get()))
            co_return;
        elapsed += static_cast<float>(time.DeltaTime());
    }
    // The loop ends without drawing the final value, so it is set exactly here. A duration of zero
    // comes straight to this line.
    blackout->SetAlpha(to);
    // Marks the fade as finished, so the next StartTransition has nothing to stop.
    blackout->_transition = {};
}

} // namespace Source::Scripts::Main::Other
