#pragma once

#include <map>
#include <vector>

#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Ui.h"

namespace platform {

class SceneManager;

// The interface's hit test and pointer handling over every loaded scene. Elements later in
// the hierarchy are drawn over earlier ones, so the last element hit is the one on top.
class UiSystem {
public:
    UiSystem(SceneManager& scenes, const Screen& screen) : _scenes(scenes), _screen(screen) {}

    // Where the element lies on the canvas of this screen: its bounds, held to the screen's
    // edges as the nearest UiAnchor above it says (the bounds themselves when there is none).
    Rect Placed(const UiElement& element) const;
    // The top element under the point that takes pointers, or null.
    UiElement* HitTest(Vector2 point) const;
    // Presses, releases and clicks for the touches of the frame (the engine's input step).
    void HandleTouches(const std::vector<Touch>& touches);

    // Every active element, in drawing order (for the renderer and the hit test). The list is
    // kept between frames and rebuilt after the interface changes, so a tap costs the same on
    // a long level; the reference stays valid until an element is activated, deactivated or moved.
    const std::vector<UiElement*>& ElementsInDrawOrder() const;

private:
    friend class SceneObject;
    // An element became active or inactive, or objects moved in the hierarchy.
    void ElementsChanged() { _elementsStale = true; }

    SceneManager& _scenes;
    const Screen& _screen;
    std::map<int, Handle<UiElement>> _pressedByFinger;
    mutable std::vector<UiElement*> _elements;
    mutable bool _elementsStale = true;
};

// The alpha an element is drawn with: the product of the canvas groups above it.
float EffectiveAlpha(const UiElement& element);
// Whether canvas groups above the element let it be interacted with.
bool IsInteractableInGroups(const UiElement& element);

} // namespace platform
