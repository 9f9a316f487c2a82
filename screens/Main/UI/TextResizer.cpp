/*
 * Each frame, sets the height of a label's box from the number of UTF-8 characters in its text,
 * leaving the rest of its bounds as read.
 */
#include "screens/Main/UI/TextResizer.h"

#include <algorithm>
#include <string>

#include "screens/Panels/SceneReference.h"

namespace Source::Scripts::Main::UI {
namespace {

// Characters, not bytes: a Cyrillic letter takes two bytes of UTF-8.
std::size_t CharacterCount(const std::string& text)
{
    // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

} // namespace

TextResizer::TextResizer(platform::TextLabel& text, float minHeight, float maxHeight)
    : _text(Panels::Reference(text)), _minHeight(minHeight), _maxHeight(maxHeight)
{
}

float TextResizer::HeightFor(std::size_t characters, float minHeight, float maxHeight)
{
    const float height = std::max(minHeight, static_cast<float>(characters) / 50.0f * 32.0f);
    // The upper limit is applied last: with limits 40 and 60, 100 characters give 64, cut to 60.
    return std::min(height, maxHeight);
}

void TextResizer::OnFrame()
{
    platform::TextLabel* text = _text.Get();
    if (!text)
        return;
    platform::Rect bounds = text->Bounds();
    bounds.height = HeightFor(CharacterCount(text->Text()), _minHeight, _maxHeight);
    text->SetBounds(bounds);
}

} // namespace Source::Scripts::Main::UI
