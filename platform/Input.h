#pragma once

#include <map>
#include <vector>

#include "platform/Vector.h"

namespace platform {

class UiSystem;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame. Positions are on the canvas (the reference canvas's
// 1920 x 1080, origin at its top left, y downwards, reaching beyond its edges on a screen of
// another shape: Screen), whatever the window or screen size.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
};

// The keys the game listens to. Back is Escape on a desktop and the system's back button on a
// phone.
enum class Key { Space, Up, Back };

// The touches and key presses of the frame, as the backend reported them in the input step.
class Input {
public:
    // The pointer of the most recent touch (on a desktop, the mouse).
    static constexpr int DefaultPointer = -1;

    explicit Input(const UiSystem& ui) : _ui(ui) {}

    const std::vector<Touch>& Touches() const { return _touches; }
    // Called by the backend in the input step of each frame.
    void SetTouches(std::vector<Touch> touches);

    // Whether the pointer of that finger is over an interface element that takes pointers.
    bool IsPointerOverUi(int pointerId = DefaultPointer) const;
    // Whether a point of the canvas is over an interface element that takes pointers.
    bool IsOverUi(Vector2 point) const;

    // The keys pressed down in this frame (a key held down is pressed once).
    void SetPressedKeys(std::vector<Key> keys) { _pressedKeys = std::move(keys); }
    bool WasPressed(Key key) const;

private:
    const UiSystem& _ui;
    std::vector<Touch> _touches;
    std::vector<Key> _pressedKeys;
    // Where each pointer was last seen, for pointers that have just lifted.
    std::map<int, Vector2> _lastSeen;
};

} // namespace platform
