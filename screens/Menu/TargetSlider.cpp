/*
 * Turns a stage's coin counts into two bar fills and a percentage text. Each widget is fetched
 * through its handle on every call, so one that is gone is skipped and the others still update.
 */
#include "screens/Menu/TargetSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Menu {

TargetSlider::TargetSlider(const Parts& parts)
    : _mainFill(Panels::Reference(parts.MainFill, "The bar's main fill"))
    , _targetFill(Panels::Reference(parts.TargetFill, "The bar's target fill"))
    , _valueText(Panels::Reference(parts.ValueText, "The bar's text"))
{
}

void TargetSlider::SetProgress(float currentValue, float targetValue, float maxValue)
{
    // Dividing by 0 would give infinity or NaN; the call with a maximum of 1 ends after one level
    // and draws 0%.
    if (maxValue == 0) {
        SetProgress(0, 0, 1);
        return;
    }
    // With 150 of 200 and a target of 180 the fills are 0.75 and 0.9; 250 of 200 stops at 1.
    const float fill = std::min(currentValue / maxValue, 1.0f);
    const float targetFill = std::min(targetValue / maxValue, 1.0f);
    if (auto* mainFill = _mainFill.Get())
        mainFill->SetValue(fill);
    if (auto* target = _targetFill.Get())
        target->SetValue(targetFill);
    // A whole percentage, halves rounded away from zero.
    const long percent = std::lround(fill * 100.0f);
    if (auto* text = _valueText.Get())
        text->SetText(std::to_string(percent) + "%");
}

} // namespace Source::Scripts::Menu
