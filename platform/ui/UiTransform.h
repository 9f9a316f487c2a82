#pragma once

#include "platform/Vector.h"
#include "platform/ui/Rect.h"

namespace platform {

// Where an element is drawn relative to where it is laid out: a uniform scale and a shift
// (canvas point p lands on offset + scale * p). Scales about different centres compose into one.
struct UiTransform {
    float scale = 1;
    Vector2 offset;

    // Scales by the factor about the point, which stays where it is.
    static constexpr UiTransform ScaleAbout(float factor, Vector2 pivot) { return {factor, pivot - pivot * factor}; }

    constexpr Rect Apply(const Rect& rect) const { return {offset.x + scale * rect.x, offset.y + scale * rect.y, scale * rect.width, scale * rect.height}; }
    // This transform, then the outer one.
    constexpr UiTransform Then(const UiTransform& outer) const { return {scale * outer.scale, outer.offset + offset * outer.scale}; }
    constexpr bool IsIdentity() const { return scale == 1 && offset.x == 0 && offset.y == 0; }
};

} // namespace platform
