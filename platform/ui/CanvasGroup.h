#pragma once

#include <limits>

#include "platform/Component.h"
#include "platform/Vector.h"
#include "platform/ui/UiMotion.h"
#include "platform/ui/UiTransform.h"

namespace platform {

// Fades everything below its object, and can make it ignore pointers. It also plays the
// opening of a panel: what lies below scales up to its size about a point and fades in.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Starts the opening at that time (the engine's unscaled time).
    void PlayOpening(double now, Vector2 pivot)
    {
        _openedAt = now;
        _pivot = pivot;
    }
    // How far the opening has come at that time (1: open, or never played).
    float OpeningShare(double now) const { return UiMotion::OpeningShare(now - _openedAt); }
    UiTransform OpeningTransform(float share) const { return UiTransform::ScaleAbout(UiMotion::PanelScale(share), _pivot); }

private:
    float _alpha = 1;
    bool _blocksRaycasts = true;
    bool _interactable = true;
    double _openedAt = -std::numeric_limits<double>::infinity();
    Vector2 _pivot;
};

} // namespace platform
