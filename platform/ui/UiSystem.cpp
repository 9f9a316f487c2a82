/*
 * Finds which interface element a touch lands on, turns touches into presses and clicks, and works
 * out how elements look while panels open and close. Hit testing and drawing share one cached
 * element list, read back to front for hits. Group settings, looks and anchors come from walking
 * an element's parents up to the root. Objects being hidden are kept in a separate list of
 * handles, so they can still be drawn but are out of reach of the hit test.
 */
#include "platform/ui/UiSystem.h"

#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/engine/UnhandledError.h"

namespace platform {
namespace {

// Walks from the element's object to the root, calling visit on every canvas group.
template <class Visit>
void ForEachGroupAbove(const UiElement& element, Visit visit)
{
    // The walk starts at the element's own object, so a group beside the element counts too.
    for (const SceneObject* object = &element.Owner(); object; object = object->Parent())
        if (const auto* group = object->GetComponent<CanvasGroup>())
            visit(*group);
}

// Panels closing at once are few (a hub closes what it opened, then opens one); past this many
// the oldest stops being drawn.
constexpr std::size_t MaxLingering = 8;

void CollectElements(SceneObject& object, std::vector<Handle<UiElement>>& found)
{
    // Only the object's own flag is checked, as the recursion stops at an inactive parent before
    // reaching its children.
    if (!object.IsActiveSelf())
        return;
    for (const auto& component : object.Components())
        if (auto* element = dynamic_cast<UiElement*>(component.get()); element && element->IsEnabled())
            found.emplace_back(std::static_pointer_cast<UiElement>(element->shared_from_this()));
    // Parents come before children, which keeps the drawing order among the elements found.
    for (const auto& child : object.Children())
        CollectElements(*child, found);
}

} // namespace

// Edges may lie beyond the canvas: x -10 with width 1940 ends at 1930 and covers it, while x 1
// never does.
bool CoversCanvas(const Rect& rect) { return rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= 1920 && rect.y + rect.height >= 1080; }

DrawnLook UiSystem::LookOf(const UiElement& element, double now)
{
    DrawnLook look;
    const bool fadesOnly = CoversCanvas(element.Bounds());
    // Transforms are composed from the innermost object outwards, since each Then applies the
    // outer scale to what is already there.
    for (const SceneObject* object = &element.Owner(); object; object = object->Parent()) {
        for (const auto& component : object->Components()) {
            if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
                const float share = group->OpeningShare(now);
                look.alpha *= group->Alpha() * share;
                if (share < 1 && !fadesOnly)
                    look.transform = look.transform.Then(group->OpeningTransform(share));
            } else if (const auto* button = dynamic_cast<const Button*>(component.get())) {
                // The pivot is the button's centre, so a label on the button moves with it: at
                // scale 1.08 about x 100 the offset is -8, and 100 stays at 100.
                if (const float bounce = button->BounceScale(now); bounce != 1)
                    look.transform = look.transform.Then(UiTransform::ScaleAbout(bounce, button->Bounds().Center()));
            }
        }
    }
    return look;
}

DrawnLook UiSystem::LingeringLookOf(const UiElement& element, const Lingering& lingering, double now)
{
    DrawnLook look = LookOf(element, now);
    // Halfway through the 0.15 s closing the share is 1 - 0.5 cubed = 0.875, which gives a panel
    // scale of 0.9875.
    const float share = UiMotion::ClosingShare(now - lingering.hiddenAt);
    look.alpha *= share;
    if (!CoversCanvas(element.Bounds()))
        look.transform = look.transform.Then(UiTransform::ScaleAbout(UiMotion::PanelScale(share), lingering.pivot));
    return look;
}

void UiSystem::Linger(SceneObject& object, Vector2 pivot, double now)
{
    // This must run before the new entry is added: the object is still active here, so its own
    // entry would be dropped at once. Clearing finished entries first also keeps them from pushing
    // out a running one.
    DropFinishedLingering(now);
    std::erase_if(_lingering, [&](const Lingering& lingering) { return lingering.object.Get() == &object; });
    if (_lingering.size() >= MaxLingering)
        _lingering.erase(_lingering.begin());
    // Elements are gathered now because once the object is hidden the walk would stop at it and
    // find none.
    Lingering lingering{object.GetHandle(), {}, pivot, now};
    CollectElements(object, lingering.elements);
    if (!lingering.elements.empty())
        _lingering.push_back(std::move(lingering));
}

void UiSystem::DropFinishedLingering(double now)
{
    // Done closing, gone, or shown again (then it is drawn as itself).
    std::erase_if(_lingering, [&](const Lingering& lingering) {
        const SceneObject* object = lingering.object.Get();
        // The share reaches exactly 0 once CloseSeconds have passed.
        return !object || object->IsActiveInHierarchy() || UiMotion::ClosingShare(now - lingering.hiddenAt) <= 0;
    });
}

float EffectiveAlpha(const UiElement& element)
{
    float alpha = 1;
    // Nested groups multiply, so 0.5 inside 0.5 gives 0.25; opening and closing fades are not
    // included, unlike in LookOf.
    ForEachGroupAbove(element, [&](const CanvasGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

bool IsInteractableInGroups(const UiElement& element)
{
    bool interactable = true;
    ForEachGroupAbove(element, [&](const CanvasGroup& group) { interactable = interactable && group.Interactable(); });
    return interactable;
}

const std::vector<UiElement*>& UiSystem::ElementsInDrawOrder() const
{
    if (!_elementsStale)
        return _elements;
    // The pointers are raw, so whatever activates, deactivates or moves an element has to mark the
    // list stale before it is read again.
    _elementsStale = false;
    _elements.clear();
    _scenes.ForEachActiveObject([&](SceneObject& object) {
        for (const auto& component : object.Components())
            if (auto* element = dynamic_cast<UiElement*>(component.get()); element && element->IsEnabled())
                _elements.push_back(element);
    });
    return _elements;
}

Rect UiSystem::Placed(const UiElement& element) const
{
    // The nearest anchor ends the walk, so anchors further up have no effect. With 200 more units
    // visible across, a right-held rectangle moves by (1 - 0.5) * 200 = 100.
    for (const SceneObject* object = &element.Owner(); object; object = object->Parent())
        if (const auto* anchor = object->GetComponent<UiAnchor>())
            return anchor->Get().Place(element.Bounds(), _screen.Visible());
    return element.Bounds();
}

UiElement* UiSystem::HitTest(Vector2 point) const
{
    const auto& elements = ElementsInDrawOrder();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        UiElement* element = *it;
        if (!element->RaycastTarget() || !Placed(*element).Contains(point))
            continue;
        bool blocked = false;
        ForEachGroupAbove(*element, [&](const CanvasGroup& group) { blocked = blocked || !group.BlocksRaycasts(); });
        // A blocked element doesn't end the search; the point falls through to the elements
        // beneath it.
        if (!blocked)
            return element;
    }
    return nullptr;
}

void UiSystem::HandleTouches(const std::vector<Touch>& touches)
{
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            UiElement* hit = HitTest(touch.position);
            if (!hit)
                continue;
            // A handle is kept rather than a pointer, since the element may be destroyed before
            // the finger lifts.
            _pressedByFinger[touch.fingerId] = hit->Owner().GetComponentHandle<UiElement>();
            if (auto* button = dynamic_cast<Button*>(hit))
                button->SetPressed(true);
            if (auto* events = hit->Owner().GetComponent<PointerEvents>())
                CatchUnhandled([&] { events->PointerDown().Raise(); });
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            auto pressed = _pressedByFinger.find(touch.fingerId);
            if (pressed == _pressedByFinger.end())
                continue;
            UiElement* element = pressed->second.Get();
            // The entry goes before any handler runs, so each press is ended once, even when its
            // element is gone.
            _pressedByFinger.erase(pressed);
            if (!element)
                continue;
            if (auto* events = element->Owner().GetComponent<PointerEvents>())
                CatchUnhandled([&] { events->PointerUp().Raise(); });
            // A click is a press and a release over the same element: a button clicks, a toggle
            // flips.
            const bool clicked = touch.phase == TouchPhase::Ended && HitTest(touch.position) == element;
            if (auto* button = dynamic_cast<Button*>(element)) {
                // Release comes on every end of a press, cancelled or off the button too,
                // otherwise the button would stay pressed; only the click depends on where the
                // finger lifted.
                button->Release(button->GetEngine().Time().UnscaledTime());
                if (clicked)
                    CatchUnhandled([&] { button->Click(); });
            } else if (auto* toggle = dynamic_cast<Toggle*>(element); toggle && clicked) {
                CatchUnhandled([&] { toggle->Flip(); });
            }
        }
    }
}

} // namespace platform
