/*
 * Shows and hides scene objects with a motion centred on the middle of their visible content.
 * Showing activates the object and starts its CanvasGroup's opening; hiding hands it to the UI
 * system to linger, then deactivates it.
 */
#include "screens/Panels/PanelMotion.h"

#include <optional>

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/ui/UiSystem.h"

namespace Source::Scripts::Panels {
namespace {

// The union of the active elements below the object, leaving out those that cover the canvas.
void Extend(const platform::SceneObject& object, std::optional<platform::Rect>& extent)
{
    // Ends the walk for the whole subtree, even where children are active themselves.
    if (!object.IsActiveSelf())
        return;
    for (const auto& component : object.Components()) {
        const auto* element = dynamic_cast<const platform::UiElement*>(component.get());
        if (!element || platform::CoversCanvas(element->Bounds()))
            continue;
        extent = extent ? extent->Union(element->Bounds()) : element->Bounds();
    }
    for (const auto& child : object.Children())
        Extend(*child, extent);
}

platform::Vector2 MiddleOf(const platform::SceneObject& object)
{
    std::optional<platform::Rect> extent;
    Extend(object, extent);
    // With no element to measure, the middle falls back to (960, 540).
    return extent ? extent->Center() : platform::Vector2{1920.0f / 2, 1080.0f / 2};
}

} // namespace

void ShowWithOpening(platform::SceneObject& object)
{
    if (object.IsActiveSelf())
        return;
    object.SetActive(true);
    auto* group = object.GetComponent<platform::CanvasGroup>();
    // Added on the first showing and reused on later ones.
    if (!group)
        group = &object.AddComponent<platform::CanvasGroup>();
    group->PlayOpening(object.GetEngine().Time().UnscaledTime(), MiddleOf(object));
}

void HideWithClosing(platform::SceneObject& object)
{
    if (!object.IsActiveSelf())
        return;
    // Runs before SetActive(false), since MiddleOf skips an inactive object and would return its
    // fallback. Under an inactive parent the object is not on screen, so nothing lingers.
    if (object.IsActiveInHierarchy())
        object.GetEngine().Ui().Linger(object, MiddleOf(object), object.GetEngine().Time().UnscaledTime());
    object.SetActive(false);
}

} // namespace Source::Scripts::Panels
