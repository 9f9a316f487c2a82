/*
 * Holds a label's text and style as plain values; setting them notifies nothing, and they take
 * effect when next read for layout or drawing.
 */
#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/UiElement.h"

namespace platform {

enum class TextAlignment { Left, Center, Right };

class TextLabel : public UiElement {
public:
    // A caption lying on a button should not catch the pointer itself.
    TextLabel() { SetRaycastTarget(false); }

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float FontSize() const { return _fontSize; }
    // SdlText drops the fraction, laying out 30.7 as 30, while PreferredHeight keeps it.
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    // The height of the text's layout box: its lines at the font's line height.
    float PreferredHeight() const;

private:
    std::string _text;
    Color _color{0, 0, 0, 1};
    float _fontSize = 48;
    TextAlignment _alignment = TextAlignment::Center;
};

} // namespace platform
