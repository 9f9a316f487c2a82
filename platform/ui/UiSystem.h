#pragma once

#include <map>
#include <vector>

#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "platform/ui/UiTransform.h"

namespace platform {

class SceneManager;
class SceneObject;

// How an element is drawn this frame: its alpha and where it lands from where it is laid out.
struct DrawnLook {
    float alpha = 1;
    UiTransform transform;
};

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

    // Raised as a button clicks or a toggle flips (the interface's click sound).
    Event<>& Clicked() { return _clicked; }

    // Keeps drawing the object's elements as they are now, closing (shrinking about the pivot
    // and fading out), after the object is hidden: call it just before hiding. What lingers
    // is only drawn; it takes no pointer and runs nothing, and an element destroyed meanwhile
    // (a scene switch) is skipped. Shown again, the object is drawn as itself.
    void Linger(SceneObject& object, Vector2 pivot, double now);
    std::size_t LingeringCount() const { return _lingering.size(); }

    // Every element to draw at that time, in drawing order, with its look: the active ones,
    // then those of objects still closing. Elements that show nothing are left out.
    template <class Visit>
    void ForEachDrawn(double now, Visit visit)
    {
        for (UiElement* element : ElementsInDrawOrder())
            if (const DrawnLook look = LookOf(*element, now); look.alpha > 0)
                visit(*element, look);
        DropFinishedLingering(now);
        for (const Lingering& lingering : _lingering)
            for (const auto& handle : lingering.elements)
                if (UiElement* element = handle.Get())
                    if (const DrawnLook look = LingeringLookOf(*element, lingering, now); look.alpha > 0)
                        visit(*element, look);
    }
    // The look of an active element at that time: the canvas groups' alpha and openings above
    // it and the bounce of the buttons it lies on.
    static DrawnLook LookOf(const UiElement& element, double now);

private:
    struct Lingering {
        Handle<SceneObject> object;
        std::vector<Handle<UiElement>> elements;
        Vector2 pivot;
        double hiddenAt = 0;
    };
    static DrawnLook LingeringLookOf(const UiElement& element, const Lingering& lingering, double now);
    void DropFinishedLingering(double now);

    friend class SceneObject;
    // An element became active or inactive, or objects moved in the hierarchy.
    void ElementsChanged() { _elementsStale = true; }

    SceneManager& _scenes;
    const Screen& _screen;
    std::map<int, Handle<UiElement>> _pressedByFinger;
    mutable std::vector<UiElement*> _elements;
    mutable bool _elementsStale = true;
    Event<> _clicked;
    std::vector<Lingering> _lingering;
};

// Whether the rectangle covers the whole reference canvas: a dimming or a backdrop, which only
// fades as its panel opens or closes (scaled, it would uncover the canvas's edges).
bool CoversCanvas(const Rect& rect);
// The alpha an element is drawn with: the product of the canvas groups above it.
float EffectiveAlpha(const UiElement& element);
// Whether canvas groups above the element let it be interacted with.
bool IsInteractableInGroups(const UiElement& element);

} // namespace platform
