#include "platform/ui/UiSystem.h"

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
    for (const SceneObject* object = &element.Owner(); object; object = object->Parent())
        if (const auto* group = object->GetComponent<CanvasGroup>())
            visit(*group);
}

} // namespace

float EffectiveAlpha(const UiElement& element)
{
    float alpha = 1;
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
            _pressedByFinger.erase(pressed);
            if (!element)
                continue;
            if (auto* events = element->Owner().GetComponent<PointerEvents>())
                CatchUnhandled([&] { events->PointerUp().Raise(); });
            // A click is a press and a release over the same element: a button clicks, a toggle
            // flips.
            const bool clicked = touch.phase == TouchPhase::Ended && HitTest(touch.position) == element;
            if (auto* button = dynamic_cast<Button*>(element)) {
                button->SetPressed(false);
                if (clicked)
                    CatchUnhandled([&] { button->Click(); });
            } else if (auto* toggle = dynamic_cast<Toggle*>(element); toggle && clicked) {
                CatchUnhandled([&] { toggle->Flip(); });
            }
        }
    }
}

} // namespace platform
