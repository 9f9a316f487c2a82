#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Sprite.h"
#include "platform/Vector.h"

namespace platform {

// A rectangle of the reference canvas (1920 x 1080, origin top left, y downwards).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool Contains(Vector2 point) const
    {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const Rect&) const = default;
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const Color&) const = default;
};

// An element of the interface: its rectangle, and whether it takes pointers (a pointer over
// it is "over the interface", and it can be pressed).
class UiElement : public Component {
public:
    const Rect& Bounds() const { return _bounds; }
    void SetBounds(Rect bounds) { _bounds = bounds; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

private:
    Rect _bounds;
    bool _raycastTarget = true;
};

class Image : public UiElement {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Fills the rectangle from the left up to this share (1 = whole), for bars.
    float FillAmount() const { return _fill; }
    void SetFillAmount(float fill) { _fill = fill < 0 ? 0 : (fill > 1 ? 1 : fill); }

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color;
    float _fill = 1;
};

enum class TextAlignment { Left, Center, Right };

class TextLabel : public UiElement {
public:
    TextLabel() { SetRaycastTarget(false); }

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    // The height of the text's layout box: its lines at the font's line height.
    float PreferredHeight() const;

private:
    std::string _text;
    Color _color{0, 0, 0, 1};
    float _fontSize = 48;
    TextAlignment _alignment = TextAlignment::Center;
};

// A pressable button. A press and release over it clicks it, if it is interactable. It is
// drawn with the look of its state: normal, pressed or disabled (a sprite, or a colour).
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
    // Clicks as a finger would; nothing happens while not interactable.
    void Click();

private:
    Event<> _onClick;
    bool _interactable = true;
    bool _pressed = false;
    Look _normal{nullptr, {0.16f, 0.47f, 0.85f, 1}};
    Look _pressedLook{nullptr, {0.10f, 0.33f, 0.62f, 1}};
    Look _disabled{nullptr, {0.6f, 0.6f, 0.6f, 1}};
};

class Toggle : public UiElement {
public:
    bool IsOn() const { return _isOn; }
    // Raises ValueChanged when the value changes.
    void SetIsOn(bool on);
    Event<bool>& ValueChanged() { return _valueChanged; }

private:
    bool _isOn = false;
    Event<bool> _valueChanged;
};

class Slider : public UiElement {
public:
    float Value() const { return _value; }
    // Kept within 0..1.
    void SetValue(float value) { _value = value < 0 ? 0 : (value > 1 ? 1 : value); }

private:
    float _value = 0;
};

// Fades everything below its object, and can make it ignore pointers.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

private:
    float _alpha = 1;
    bool _blocksRaycasts = true;
    bool _interactable = true;
};

// Pointer-down and pointer-up of the element on the same object.
class PointerEvents : public Component {
public:
    Event<>& PointerDown() { return _pointerDown; }
    Event<>& PointerUp() { return _pointerUp; }

private:
    Event<> _pointerDown;
    Event<> _pointerUp;
};

} // namespace platform
