#pragma once

#include <limits>
#include <memory>

#include "platform/Event.h"
#include "platform/Sprite.h"
#include "platform/ui/Color.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiMotion.h"

namespace platform {

// A pressable button. A press and release over it clicks it, if it is interactable. It is
// drawn with the look of its state: normal, pressed or disabled (a sprite, or a colour). Let go,
// it bounces (it and what lies on it swell a little and settle back).
class Button : public UiElement {
public:
    struct Look {
        std::shared_ptr<Sprite> sprite;
        Color color;
    };
    const Look& NormalLook() const { return _normal; }
    const Look& PressedLook() const { return _pressedLook; }
    const Look& DisabledLook() const { return _disabled; }
    void SetLooks(Look normal, Look pressed, Look disabled)
    {
        _normal = std::move(normal);
        _pressedLook = std::move(pressed);
        _disabled = std::move(disabled);
    }
    const Look& CurrentLook() const { return !_interactable ? _disabled : (_pressed ? _pressedLook : _normal); }

    Event<>& OnClick() { return _onClick; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool IsPressed() const { return _pressed; }
    void SetPressed(bool pressed) { _pressed = pressed; }
    // The finger that pressed it has let go at that time (the engine's unscaled time).
    void Release(double now)
    {
        if (_pressed)
            _releasedAt = now;
        _pressed = false;
    }
    // The scale it is drawn at, about its centre, at that time.
    float BounceScale(double now) const { return UiMotion::ButtonBounce(now - _releasedAt); }
    // Clicks as a finger would; nothing happens while not interactable.
    void Click();

private:
    Event<> _onClick;
    bool _interactable = true;
    bool _pressed = false;
    double _releasedAt = -std::numeric_limits<double>::infinity();
    Look _normal{nullptr, {0.16f, 0.47f, 0.85f, 1}};
    Look _pressedLook{nullptr, {0.10f, 0.33f, 0.62f, 1}};
    Look _disabled{nullptr, {0.6f, 0.6f, 0.6f, 1}};
};

} // namespace platform
