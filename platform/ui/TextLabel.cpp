/*
 * Estimates height from line breaks alone, not wrapping: two lines at size 48 give 115.2.
 */
#include "platform/ui/TextLabel.h"

#include <algorithm>

namespace platform {

float TextLabel::PreferredHeight() const
{
    constexpr float LineHeight = 1.2f; // of the font size
    const auto lines = 1 + std::count(_text.begin(), _text.end(), '\n');
    return _text.empty() ? 0 : static_cast<float>(lines) * _fontSize * LineHeight;
}

} // namespace platform
